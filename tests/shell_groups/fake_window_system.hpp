#pragma once
// A window system of plain values, so the window and web view groups can be
// driven without a display.

#include <map>
#include <string>
#include <vector>

#include "velmora/shell/runtime_windows.hpp"

namespace velmora::shell::testing {

struct FakeWindow final : WindowControl {
  double scale = 1.0;
  // The inner area starts 30 pixels below the outer origin, matching the outer height of 830
  // against the inner 800.
  PhysicalPosition inner_at{10, 40};
  PhysicalPosition outer_at{10, 10};
  PhysicalSize inner{1200, 800};
  PhysicalSize outer{1200, 830};
  WindowStates state;
  std::string window_title = "Velmora！";
  std::optional<Theme> desktop_theme;
  std::optional<MonitorInfo> monitor;
  // Counts toggle_maximize calls; `state` is left alone, so states() reports the same value after
  // a toggle.
  int toggles = 0;

  double scale_factor() const override { return scale; }
  PhysicalPosition inner_position() const override { return inner_at; }
  PhysicalPosition outer_position() const override { return outer_at; }
  PhysicalSize inner_size() const override { return inner; }
  PhysicalSize outer_size() const override { return outer; }
  WindowStates states() const override { return state; }
  std::string title() const override { return window_title; }
  std::optional<Theme> theme() const override { return desktop_theme; }
  std::optional<MonitorInfo> current_monitor() const override { return monitor; }
  void toggle_maximize() override { ++toggles; }
};

struct FakeWebView final : WebViewControl {
  PhysicalPosition at;
  PhysicalSize extent;
  PhysicalPosition position() const override { return at; }
  PhysicalSize size() const override { return extent; }
};

struct FakeWindowSystem final : WindowSystem {
  // std::less<> makes lookup transparent, so window() and webview() can find a std::string_view
  // label without building a std::string.
  std::map<std::string, FakeWindow, std::less<>> windows;
  std::map<std::string, FakeWebView, std::less<>> views;
  std::vector<WebViewInfo> webview_list;
  std::vector<MonitorInfo> monitor_list;
  std::optional<MonitorInfo> primary;
  std::optional<PhysicalPosition> cursor;

  // Labels come out in the map's sorted order, not in the order they were added.
  std::vector<std::string> window_labels() const override {
    std::vector<std::string> labels;
    for (const auto& [label, window] : windows) labels.push_back(label);
    return labels;
  }
  std::vector<WebViewInfo> webviews() const override { return webview_list; }
  WindowControl* window(std::string_view label) override {
    auto it = windows.find(label);
    // An unknown label gives nullptr, which callers must check.
    return it == windows.end() ? nullptr : &it->second;
  }
  WebViewControl* webview(std::string_view label) override {
    auto it = views.find(label);
    return it == views.end() ? nullptr : &it->second;
  }
  std::vector<MonitorInfo> monitors() const override { return monitor_list; }
  std::optional<MonitorInfo> primary_monitor() const override { return primary; }
  std::optional<PhysicalPosition> cursor_position() const override { return cursor; }
};

}  // namespace velmora::shell::testing
