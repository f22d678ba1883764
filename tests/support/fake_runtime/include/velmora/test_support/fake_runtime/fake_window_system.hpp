/*
 * Gives window and web view controls that return whatever their public fields hold.
 * FakeWindowSystem finds them by label in two maps and hands out pointers to the map entries. Its
 * web view list, monitors, primary monitor and cursor are returned as set. A test fills these
 * fields, drives the window and web view groups, and reads back the results and the toggle count.
 */
#pragma once
// A window system of plain values, so the window and web view groups can be
// driven without a display.

#include <map>
#include <string>
#include <vector>

#include "velmora/shell/runtime/runtime_windows.hpp"

namespace velmora::test_support::fake_runtime {

namespace runtime = shell::runtime;

struct FakeWindow final : runtime::WindowControl {
  double scale = 1.0;
  // The defaults put the frame 30 pixels above the content. Both bottoms meet at 10 + 830 = 40 +
  // 800 = 840, and the outer position is never below or left of the inner one.
  runtime::PhysicalPosition inner_at{10, 40};
  runtime::PhysicalPosition outer_at{10, 10};
  runtime::PhysicalSize inner{1200, 800};
  runtime::PhysicalSize outer{1200, 830};
  runtime::WindowStates state;
  // Matches the title the window tests expect the real program to report.
  std::string window_title = "Velmora！";
  // Left empty, theme and monitor report none until a test sets them.
  std::optional<runtime::Theme> desktop_theme;
  std::optional<runtime::MonitorInfo> monitor;
  // Counts toggle_maximize calls. `state` is not changed by them, so a test sets the maximized
  // state itself.
  int toggles = 0;

  double scale_factor() const override { return scale; }
  runtime::PhysicalPosition inner_position() const override { return inner_at; }
  runtime::PhysicalPosition outer_position() const override { return outer_at; }
  runtime::PhysicalSize inner_size() const override { return inner; }
  runtime::PhysicalSize outer_size() const override { return outer; }
  runtime::WindowStates states() const override { return state; }
  std::string title() const override { return window_title; }
  std::optional<runtime::Theme> theme() const override { return desktop_theme; }
  std::optional<runtime::MonitorInfo> current_monitor() const override { return monitor; }
  void toggle_maximize() override { ++toggles; }
};

struct FakeWebView final : runtime::WebViewControl {
  runtime::PhysicalPosition at;
  runtime::PhysicalSize extent;
  runtime::PhysicalPosition position() const override { return at; }
  runtime::PhysicalSize size() const override { return extent; }
};

struct FakeWindowSystem final : runtime::WindowSystem {
  // The transparent comparator lets find take a string_view without building a std::string.
  std::map<std::string, FakeWindow, std::less<>> windows;
  std::map<std::string, FakeWebView, std::less<>> views;
  // Kept apart from `views`, so a test sets both lists to keep them consistent.
  std::vector<runtime::WebViewInfo> webview_list;
  std::vector<runtime::MonitorInfo> monitor_list;
  std::optional<runtime::MonitorInfo> primary;
  std::optional<runtime::PhysicalPosition> cursor;

  std::vector<std::string> window_labels() const override {
    std::vector<std::string> labels;
    // The map iterates in key order, so the labels come out sorted.
    for (const auto& [label, window] : windows) labels.push_back(label);
    return labels;
  }
  std::vector<runtime::WebViewInfo> webviews() const override { return webview_list; }
  runtime::WindowControl* window(std::string_view label) override {
    auto it = windows.find(label);
    // Returns nullptr for an unknown label. Map nodes do not move, so the pointer lasts until that
    // entry is erased.
    return it == windows.end() ? nullptr : &it->second;
  }
  runtime::WebViewControl* webview(std::string_view label) override {
    auto it = views.find(label);
    return it == views.end() ? nullptr : &it->second;
  }
  std::vector<runtime::MonitorInfo> monitors() const override { return monitor_list; }
  std::optional<runtime::MonitorInfo> primary_monitor() const override { return primary; }
  std::optional<runtime::PhysicalPosition> cursor_position() const override { return cursor; }
};

}  // namespace velmora::test_support::fake_runtime
