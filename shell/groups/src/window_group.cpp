/*
 * Serves the "window" command group from lookup tables and one internal maximize toggle. The
 * tables hold queries answered by one window, boolean window states read through member pointers,
 * and screen-wide queries. served_commands and intake both walk the same tables, so a name added
 * to a table is listed and accepted with no other change. handle_command finds the entry by name
 * and reads the arguments. For a window command it picks the target window from an optional label,
 * falling back on the caller's window. The group also adds a drag-region script to main frames.
 */
#include "velmora/shell/groups/window_group.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include <fmt/format.h>

#include "geometry_json.hpp"
#include "velmora/shell/groups/command_arguments.hpp"
#include "velmora/shell/groups/drag_region_script.hpp"

namespace velmora::shell::groups {
namespace {

using nlohmann::json;

// Each entry pairs a command name with a pointer to a bool member of WindowStates. One handler
// then serves all twelve by reading window->states().*field.
constexpr std::array<std::pair<std::string_view, bool runtime::WindowStates::*>, 12> state_queries{{
    {"is_fullscreen", &runtime::WindowStates::fullscreen},
    {"is_minimized", &runtime::WindowStates::minimized},
    {"is_maximized", &runtime::WindowStates::maximized},
    {"is_focused", &runtime::WindowStates::focused},
    {"is_decorated", &runtime::WindowStates::decorated},
    {"is_resizable", &runtime::WindowStates::resizable},
    {"is_maximizable", &runtime::WindowStates::maximizable},
    {"is_minimizable", &runtime::WindowStates::minimizable},
    {"is_closable", &runtime::WindowStates::closable},
    {"is_visible", &runtime::WindowStates::visible},
    {"is_enabled", &runtime::WindowStates::enabled},
    {"is_always_on_top", &runtime::WindowStates::always_on_top},
}};

using WindowQuery = std::function<json(runtime::WindowControl&)>;

// A function-local static, since std::function cannot be constexpr. It is built once, on first
// use, and returned by reference.
const std::array<std::pair<std::string_view, WindowQuery>, 8>& window_queries() {
  static const std::array<std::pair<std::string_view, WindowQuery>, 8> queries{{
      {"scale_factor", [](runtime::WindowControl& w) { return json(w.scale_factor()); }},
      {"inner_position", [](runtime::WindowControl& w) { return position_json(w.inner_position()); }},
      {"outer_position", [](runtime::WindowControl& w) { return position_json(w.outer_position()); }},
      {"inner_size", [](runtime::WindowControl& w) { return size_json(w.inner_size()); }},
      {"outer_size", [](runtime::WindowControl& w) { return size_json(w.outer_size()); }},
      {"title", [](runtime::WindowControl& w) { return json(w.title()); }},
      {"theme", [](runtime::WindowControl& w) { return theme_json(w.theme()); }},
      {"current_monitor", [](runtime::WindowControl& w) { return optional_monitor_json(w.current_monitor()); }},
  }};
  return queries;
}

// A half-open test: the left and top edges count, the right and bottom do not. A point on an edge
// shared by two side-by-side monitors therefore belongs only to the right one. For example, bounds
// at x 0 with width 1920 hold 1919.5 but not 1920.
bool holds(const runtime::PhysicalRect& rect, double x, double y) {
  const double left = rect.position.x;
  const double top = rect.position.y;
  return x >= left && y >= top && x < left + rect.size.width && y < top + rect.size.height;
}

// The commands about the screen rather than one window.
using ScreenQuery = bridge::CommandOutcome (*)(runtime::WindowSystem& windows, const CommandArguments& arguments);

// Plain function pointers, so the table stays constexpr. These ignore any label and answer about
// the whole window system.
constexpr std::array<std::pair<std::string_view, ScreenQuery>, 5> screen_queries{{
    {"get_all_windows",
     [](runtime::WindowSystem& windows, const CommandArguments&) -> bridge::CommandOutcome {
       return bridge::Payload{json(windows.window_labels())};
     }},
    {"primary_monitor",
     [](runtime::WindowSystem& windows, const CommandArguments&) -> bridge::CommandOutcome {
       return bridge::Payload{optional_monitor_json(windows.primary_monitor())};
     }},
    {"available_monitors",
     [](runtime::WindowSystem& windows, const CommandArguments&) -> bridge::CommandOutcome {
       json monitors = json::array();
       for (const auto& monitor : windows.monitors()) monitors.push_back(monitor_json(monitor));
       return bridge::Payload{std::move(monitors)};
     }},
    {"cursor_position",
     [](runtime::WindowSystem& windows, const CommandArguments& arguments) -> bridge::CommandOutcome {
       const auto position = windows.cursor_position();
       // A pointer on no screen is an error, not a null payload.
       if (!position) return arguments.error("the pointer is on no screen of this display");
       return bridge::Payload{position_json(*position)};
     }},
    {"monitor_from_point",
     [](runtime::WindowSystem& windows, const CommandArguments& arguments) -> bridge::CommandOutcome {
       auto x = arguments.number("x");
       if (!x) return x.error();
       auto y = arguments.number("y");
       if (!y) return y.error();
       // The first monitor, in the order the window system lists them, whose bounds hold the point
       // wins. A point on no monitor answers null, not an error.
       for (const auto& monitor : windows.monitors())
         if (holds(monitor.bounds, *x, *y)) return bridge::Payload{monitor_json(monitor)};
       return bridge::Payload{json(nullptr)};
     }},
}};

// This name is in no table, so served_commands, intake and handle_command each check it on its
// own.
constexpr std::string_view toggle_maximize_command = "internal_toggle_maximize";

}  // namespace

WindowGroup::WindowGroup(runtime::WindowSystem& windows) : HostOperationGroup("window"), windows_(&windows) {}

std::optional<PageScript> WindowGroup::page_script() const {
  return PageScript{.text = drag_region_script(), .main_frame_only = true};
}

std::vector<std::string> WindowGroup::served_commands() const {
  std::vector<std::string> names;
  for (const auto& [name, query] : window_queries()) names.emplace_back(name);
  for (const auto& [name, state] : state_queries) names.emplace_back(name);
  for (const auto& [name, query] : screen_queries) names.emplace_back(name);
  names.emplace_back(toggle_maximize_command);
  return names;
}

// Accepts exactly the names served_commands lists, each with a default-constructed intake.
std::optional<bridge::CommandIntake> WindowGroup::intake(std::string_view command) const {
  const auto named = [&](const auto& table) {
    return std::any_of(std::begin(table), std::end(table), [&](const auto& entry) { return entry.first == command; });
  };
  if (command == toggle_maximize_command || named(window_queries()) || named(state_queries) || named(screen_queries))
    return bridge::CommandIntake{};
  return std::nullopt;
}

bridge::CommandOutcome WindowGroup::handle_command(const bridge::CommandCall& call) {
  const std::string_view command = call.command;
  const WindowQuery* query = nullptr;
  // Each loop scans its whole table. No name appears in two tables, so at most one of query, state
  // and screen ends up set.
  for (const auto& [name, answer] : window_queries())
    if (name == command) query = &answer;
  bool runtime::WindowStates::*state = nullptr;
  for (const auto& [name, field] : state_queries)
    if (name == command) state = field;
  ScreenQuery screen = nullptr;
  for (const auto& [name, answer] : screen_queries)
    if (name == command) screen = answer;
  const bool of_window = query != nullptr || state != nullptr || command == toggle_maximize_command;
  // A name in no table returns NoSuchCommand before the arguments are parsed. Argument errors are
  // therefore reported only for known commands.
  if (!of_window && screen == nullptr) return bridge::NoSuchCommand{};

  auto arguments = CommandArguments::of(name(), call);
  if (!arguments) return arguments.error();
  // Screen queries return before any label is read, so an unknown window label never makes them
  // fail.
  if (screen != nullptr) return screen(*windows_, *arguments);

  auto label = arguments->optional_string("label");
  if (!label) return label.error();
  // Without a label the target is the caller's window. For example, a call from window "main" with
  // no label reads "main".
  const std::string target = label->value_or(call.caller.window_label);
  runtime::WindowControl* window = windows_->window(target);
  if (window == nullptr) return arguments->error(fmt::format("no window labelled \"{}\"", target));

  if (query != nullptr) return bridge::Payload{(*query)(*window)};
  // Reads the whole WindowStates and picks out the one field the command named.
  if (state != nullptr) return bridge::Payload{json(window->states().*state)};
  const runtime::WindowStates states = window->states();
  // Only the toggle reaches here. It does nothing, yet still answers null, unless the window is
  // both resizable and maximizable.
  if (states.resizable && states.maximizable) window->toggle_maximize();
  return bridge::Payload{json(nullptr)};
}

}  // namespace velmora::shell::groups
