#pragma once
// The runtime's window queries on GTK 3: one control per window and web
// view, and the window system that finds them by label in the runtime's
// one list of live windows.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "velmora/shell/runtime/runtime_windows.hpp"

namespace velmora::shell::gtk {

class GtkWindowControl final : public runtime::WindowControl {
 public:
  explicit GtkWindowControl(GtkWindow* window) : window_(window) {}

  double scale_factor() const override;
  runtime::PhysicalPosition inner_position() const override;
  runtime::PhysicalPosition outer_position() const override;
  runtime::PhysicalSize inner_size() const override;
  runtime::PhysicalSize outer_size() const override;
  runtime::WindowStates states() const override;
  std::string title() const override;
  std::optional<runtime::Theme> theme() const override;
  std::optional<runtime::MonitorInfo> current_monitor() const override;
  void toggle_maximize() override;

 private:
  int scale() const;
  GtkWindow* window_;
};

class GtkWebViewControl final : public runtime::WebViewControl {
 public:
  GtkWebViewControl(GtkWindow* window, WebKitWebView* view) : window_(window), view_(view) {}
  runtime::PhysicalPosition position() const override;
  runtime::PhysicalSize size() const override;

 private:
  GtkWindow* window_;
  WebKitWebView* view_;
};

// A live window as the window system sees it; the runtime owns all of it.
struct LiveWindow {
  const std::string& label;
  const std::string& webview_label;
  GtkWindowControl& window;
  GtkWebViewControl& webview;
};

class GtkWindowSystem final : public runtime::WindowSystem {
 public:
  // The runtime's live windows, in creation order, each time it is asked.
  using LiveWindows = std::function<std::vector<LiveWindow>()>;
  explicit GtkWindowSystem(LiveWindows live) : live_(std::move(live)) {}

  std::vector<std::string> window_labels() const override;
  std::vector<runtime::WebViewInfo> webviews() const override;
  runtime::WindowControl* window(std::string_view label) override;
  runtime::WebViewControl* webview(std::string_view label) override;
  std::vector<runtime::MonitorInfo> monitors() const override;
  std::optional<runtime::MonitorInfo> primary_monitor() const override;
  std::optional<runtime::PhysicalPosition> cursor_position() const override;

 private:
  LiveWindows live_;
};

}  // namespace velmora::shell::gtk
