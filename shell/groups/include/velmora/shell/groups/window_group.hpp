#pragma once
// The "window" group: what the page may learn about the windows, and
// toggling maximization (the drag regions' double press). Arguments are one
// JSON object; `label` names the window, the calling one when omitted.
// Sizes and positions are physical pixels.
//
//   get_all_windows            -> ["main", ...]
//   scale_factor               -> number
//   inner_position, outer_position, cursor_position -> {x, y}
//   inner_size, outer_size     -> {width, height}
//   is_fullscreen, is_minimized, is_maximized, is_focused, is_decorated,
//   is_resizable, is_maximizable, is_minimizable, is_closable, is_visible,
//   is_enabled, is_always_on_top -> boolean
//   title                      -> text
//   theme                      -> "light", "dark" or null
//   current_monitor, primary_monitor -> monitor or null
//   monitor_from_point {x, y}  -> the monitor holding that screen point, or null
//   available_monitors         -> [monitor, ...]
//   internal_toggle_maximize   -> null; a window that cannot be resized or
//                                 maximized is left as it is
// A monitor is {name, position, size, workArea {position, size}, scaleFactor}.

#include "velmora/shell/groups/host_operation_group.hpp"
#include "velmora/shell/runtime/runtime_windows.hpp"

namespace velmora::shell::groups {

class WindowGroup final : public HostOperationGroup {
 public:
  explicit WindowGroup(runtime::WindowSystem& windows);
  // Through its tables of window queries, window states and screen queries.
  bridge::CommandOutcome handle_command(const bridge::CommandCall& call) override;
  std::vector<std::string> served_commands() const override;
  std::optional<bridge::CommandIntake> intake(std::string_view command) const override;
  // The drag-region script.
  std::optional<PageScript> page_script() const override;

 private:
  runtime::WindowSystem* windows_;
};

}  // namespace velmora::shell::groups
