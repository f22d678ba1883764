#include "velmora/shell/groups/window_group.hpp"

#include <array>
#include <functional>
#include <utility>

#include <fmt/format.h>

#include "geometry_json.hpp"
#include "velmora/shell/drag_region_script.hpp"
#include "velmora/shell/groups/command_arguments.hpp"

namespace velmora::shell {
namespace {

using nlohmann::json;

constexpr std::array<std::pair<std::string_view, bool WindowStates::*>, 12> state_queries{{
    {"is_fullscreen", &WindowStates::fullscreen},
    {"is_minimized", &WindowStates::minimized},
    {"is_maximized", &WindowStates::maximized},
    {"is_focused", &WindowStates::focused},
    {"is_decorated", &WindowStates::decorated},
    {"is_resizable", &WindowStates::resizable},
    {"is_maximizable", &WindowStates::maximizable},
    {"is_minimizable", &WindowStates::minimizable},
    {"is_closable", &WindowStates::closable},
    {"is_visible", &WindowStates::visible},
    {"is_enabled", &WindowStates::enabled},
    {"is_always_on_top", &WindowStates::always_on_top},
}};

using WindowQuery = std::function<json(WindowControl&)>;

const std::array<std::pair<std::string_view, WindowQuery>, 8>& window_queries() {
  static const std::array<std::pair<std::string_view, WindowQuery>, 8> queries{{
      {"scale_factor", [](WindowControl& w) { return json(w.scale_factor()); }},
      {"inner_position", [](WindowControl& w) { return position_json(w.inner_position()); }},
      {"outer_position", [](WindowControl& w) { return position_json(w.outer_position()); }},
      {"inner_size", [](WindowControl& w) { return size_json(w.inner_size()); }},
      {"outer_size", [](WindowControl& w) { return size_json(w.outer_size()); }},
      {"title", [](WindowControl& w) { return json(w.title()); }},
      {"theme", [](WindowControl& w) { return theme_json(w.theme()); }},
      {"current_monitor", [](WindowControl& w) { return optional_monitor_json(w.current_monitor()); }},
  }};
  return queries;
}

bool holds(const PhysicalRect& rect, double x, double y) {
  const double left = rect.position.x;
  const double top = rect.position.y;
  return x >= left && y >= top && x < left + rect.size.width && y < top + rect.size.height;
}

}  // namespace

WindowGroup::WindowGroup(WindowSystem& windows) : HostOperationGroup("window"), windows_(&windows) {}

std::optional<PageScript> WindowGroup::page_script() const {
  return PageScript{.text = drag_region_script(), .main_frame_only = true};
}

CommandOutcome WindowGroup::handle_command(const CommandCall& call) {
  const std::string_view command = call.command;
  const WindowQuery* query = nullptr;
  for (const auto& [name, answer] : window_queries())
    if (name == command) query = &answer;
  bool WindowStates::*state = nullptr;
  for (const auto& [name, field] : state_queries)
    if (name == command) state = field;
  const bool of_window = query != nullptr || state != nullptr || command == "internal_toggle_maximize";
  const bool of_screen = command == "get_all_windows" || command == "primary_monitor" ||
                         command == "available_monitors" || command == "monitor_from_point" ||
                         command == "cursor_position";
  if (!of_window && !of_screen) return NoSuchCommand{};

  auto arguments = CommandArguments::of(name(), call);
  if (!arguments) return arguments.error();

  if (of_screen) {
    if (command == "get_all_windows") return Payload{json(windows_->window_labels())};
    if (command == "primary_monitor") return Payload{optional_monitor_json(windows_->primary_monitor())};
    if (command == "available_monitors") {
      json monitors = json::array();
      for (const auto& monitor : windows_->monitors()) monitors.push_back(monitor_json(monitor));
      return Payload{std::move(monitors)};
    }
    if (command == "cursor_position") {
      const auto position = windows_->cursor_position();
      if (!position) return arguments->error("the pointer is on no screen of this display");
      return Payload{position_json(*position)};
    }
    auto x = arguments->number("x");
    if (!x) return x.error();
    auto y = arguments->number("y");
    if (!y) return y.error();
    for (const auto& monitor : windows_->monitors())
      if (holds(monitor.bounds, *x, *y)) return Payload{monitor_json(monitor)};
    return Payload{json(nullptr)};
  }

  auto label = arguments->optional_string("label");
  if (!label) return label.error();
  const std::string target = label->value_or(call.caller.window_label);
  WindowControl* window = windows_->window(target);
  if (window == nullptr) return arguments->error(fmt::format("no window labelled \"{}\"", target));

  if (query != nullptr) return Payload{(*query)(*window)};
  if (state != nullptr) return Payload{json(window->states().*state)};
  const WindowStates states = window->states();
  if (states.resizable && states.maximizable) window->toggle_maximize();
  return Payload{json(nullptr)};
}

}  // namespace velmora::shell
