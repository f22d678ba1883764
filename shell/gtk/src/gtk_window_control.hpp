#pragma once
// The runtime's window queries on GTK 3: one control per window and web
// view, and the registry that finds them by label.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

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

class GtkWindowSystem final : public runtime::WindowSystem {
 public:
  void add(std::string label, std::string webview_label, GtkWindow* window, WebKitWebView* view);
  void remove(GtkWindow* window);

  std::vector<std::string> window_labels() const override;
  std::vector<runtime::WebViewInfo> webviews() const override;
  runtime::WindowControl* window(std::string_view label) override;
  runtime::WebViewControl* webview(std::string_view label) override;
  std::vector<runtime::MonitorInfo> monitors() const override;
  std::optional<runtime::MonitorInfo> primary_monitor() const override;
  std::optional<runtime::PhysicalPosition> cursor_position() const override;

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
