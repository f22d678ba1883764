#pragma once
// What the runtime hands the run callback: the ready and exit events around
// the loop, and the window, menu and user events in between.

#include <any>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "velmora/shell/runtime/runtime_window_spec.hpp"

namespace velmora::shell::runtime {

// Physical pixels: logical size times the window's scale factor.
struct PhysicalSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const PhysicalSize&) const = default;
};

struct PhysicalPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const PhysicalPosition&) const = default;
};

// The user asked to close the window. The runtime destroys it after the run
// callback returns unless the callback sets `prevent_close`.
struct WindowCloseRequested {
  bool prevent_close = false;
};
struct WindowDestroyed {};
struct WindowResized {
  PhysicalSize size;  // the inner size
};
struct WindowMoved {
  PhysicalPosition position;  // the outer position
};
struct WindowFocusChanged {
  bool focused = false;
};
struct WindowScaleFactorChanged {
  double scale_factor = 1.0;
  PhysicalSize size;
};

// Files dragged over the window's web view. `paths` are known from the
// moment the drag enters and stay the same until it is dropped or leaves;
// `position` is in the content area.
struct WindowFileDrag {
  enum class Phase { Entered, Over, Dropped, Left };
  Phase phase = Phase::Entered;
  std::vector<std::string> paths;
  PhysicalPosition position;
};
// The desktop's light or dark preference changed.
struct WindowThemeChanged {
  Theme theme = Theme::Light;
};

using WindowEventKind = std::variant<WindowCloseRequested, WindowDestroyed, WindowResized, WindowMoved,
                                     WindowFocusChanged, WindowScaleFactorChanged, WindowFileDrag, WindowThemeChanged>;

struct WindowEvent {
  std::string label;
  WindowEventKind kind;
};

// Sent before the loop takes its first message: the caller creates its
// windows here.
struct ReadyEvent {};

// A menu item was activated.
struct MenuEvent {
  std::string id;
};

// Sent through the loop proxy by any thread.
struct UserEvent {
  std::any value;
};

// The loop has ended; the process ends with `code` after this event.
struct ExitEvent {
  int code = 0;
};

using RunEvent = std::variant<ReadyEvent, WindowEvent, MenuEvent, UserEvent, ExitEvent>;

}  // namespace velmora::shell::runtime
