#pragma once
// The runtime's window queries on GTK 3: one control per window and web
// view, and the registry that finds them by label.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

#include "velmora/shell/runtime_windows.hpp"

namespace velmora::shell::gtk {

class GtkWindowControl final : public WindowControl {
 public:
  explicit GtkWindowControl(GtkWindow* window) : window_(window) {}

  double scale_factor() const override;
  PhysicalPosition inner_position() const override;
  PhysicalPosition outer_position() const override;
  PhysicalSize inner_size() const override;
  PhysicalSize outer_size() const override;
  WindowStates states() const override;
  std::string title() const override;
  std::optional<Theme> theme() const override;
  std::optional<MonitorInfo> current_monitor() const override;
  void toggle_maximize() override;

 private:
  int scale() const;
  GtkWindow* window_;
};

class GtkWebViewControl final : public WebViewControl {
 public:
  GtkWebViewControl(GtkWindow* window, WebKitWebView* view) : window_(window), view_(view) {}
  PhysicalPosition position() const override;
  PhysicalSize size() const override;

 private:
  GtkWindow* window_;
  WebKitWebView* view_;
};

class GtkWindowSystem final : public WindowSystem {
 public:
  void add(std::string label, std::string webview_label, GtkWindow* window, WebKitWebView* view);
  void remove(GtkWindow* window);

  std::vector<std::string> window_labels() const override;
  std::vector<WebViewInfo> webviews() const override;
  WindowControl* window(std::string_view label) override;
  WebViewControl* webview(std::string_view label) override;
  std::vector<MonitorInfo> monitors() const override;
  std::optional<MonitorInfo> primary_monitor() const override;
  std::optional<PhysicalPosition> cursor_position() const override;

 private:
  struct Entry {
    std::string label;
    std::string webview_label;
    GtkWindow* window;
    std::unique_ptr<GtkWindowControl> control;
    std::unique_ptr<GtkWebViewControl> webview;
  };
  std::vector<Entry> entries_;
};

}  // namespace velmora::shell::gtk
