#pragma once
// What the runtime tells about its live windows, web views and monitors, and
// the one change the page may ask of a window (toggling maximization). All
// sizes and positions are physical pixels. Main thread only: a control is
// valid until its window is destroyed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/shell/runtime/runtime_events.hpp"
#include "velmora/shell/runtime/runtime_window_spec.hpp"

namespace velmora::shell::runtime {

struct PhysicalRect {
  PhysicalPosition position;
  PhysicalSize size;
  bool operator==(const PhysicalRect&) const = default;
};

struct MonitorInfo {
  std::string name;
  PhysicalRect bounds;
  PhysicalRect work_area;  // without panels and docks
  double scale_factor = 1.0;
  bool operator==(const MonitorInfo&) const = default;
};

struct WindowStates {
  bool fullscreen = false;
  bool minimized = false;
  bool maximized = false;
  bool focused = false;
  bool decorated = true;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool visible = true;
  bool enabled = true;
  bool always_on_top = false;
};

class WindowControl {
 public:
  virtual ~WindowControl() = default;
  virtual double scale_factor() const = 0;
  // The content area's top-left corner and the frame's, on the screen.
  virtual PhysicalPosition inner_position() const = 0;
  virtual PhysicalPosition outer_position() const = 0;
  virtual PhysicalSize inner_size() const = 0;
  virtual PhysicalSize outer_size() const = 0;
  virtual WindowStates states() const = 0;
  virtual std::string title() const = 0;
  // Empty when the desktop states no preference.
  virtual std::optional<Theme> theme() const = 0;
  // The monitor that holds most of the window; empty when it is on none.
  virtual std::optional<MonitorInfo> current_monitor() const = 0;
  // Maximizes a window that is not maximized, restores one that is.
  virtual void toggle_maximize() = 0;
};

class WebViewControl {
 public:
  virtual ~WebViewControl() = default;
  // Relative to its window's content area.
  virtual PhysicalPosition position() const = 0;
  virtual PhysicalSize size() const = 0;
};

struct WebViewInfo {
  std::string label;
  std::string window_label;
  bool operator==(const WebViewInfo&) const = default;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Live windows and web views, in the order they were created.
  virtual std::vector<std::string> window_labels() const = 0;
  virtual std::vector<WebViewInfo> webviews() const = 0;
  // Null when no live window (web view) has the label.
  virtual WindowControl* window(std::string_view label) = 0;
  virtual WebViewControl* webview(std::string_view label) = 0;
  virtual std::vector<MonitorInfo> monitors() const = 0;
  virtual std::optional<MonitorInfo> primary_monitor() const = 0;
  // Empty when the pointer is on no screen of ours.
  virtual std::optional<PhysicalPosition> cursor_position() const = 0;
};

}  // namespace velmora::shell::runtime
