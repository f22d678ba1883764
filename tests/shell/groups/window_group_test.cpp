// The window group as the page meets it: replies in the page's shapes, the
// label argument, argument errors, and what it leaves unserved.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "group_call.hpp"
#include "velmora/shell/groups/drag_region_script.hpp"
#include "velmora/shell/groups/window_group.hpp"
#include "velmora/test_support/fake_runtime/fake_window_system.hpp"

namespace velmora::shell::groups {
namespace {

using nlohmann::json;
using testing::answer;

// Builds a 1080-pixel-tall monitor at horizontal offset x; its work area starts 30 pixels lower
// and is 30 shorter, so for x = 0 and width 1920 the work area is at (0,30) and sized 1920x1050.
runtime::MonitorInfo monitor(std::string name, std::int32_t x, std::uint32_t width, double scale = 1.0) {
  return runtime::MonitorInfo{.name = std::move(name),
                              .bounds = {{x, 0}, {width, 1080}},
                              .work_area = {{x, 30}, {width, 1050}},
                              .scale_factor = scale};
}

class WindowGroupTest : public ::testing::Test {
 protected:
  // Indexing the fake's window map creates "main" with the fake's defaults; "other" gets its own
  // size and title for the label tests.
  WindowGroupTest() {
    system.windows["main"];
    auto& other = system.windows["other"];
    other.inner = {640, 480};
    other.window_title = "Other";
  }
  std::string ask(std::string_view command, std::string_view arguments = "{}") {
    return answer(group, command, arguments);
  }
  test_support::fake_runtime::FakeWindowSystem system;
  // Built from system, so system must be declared first, because members are initialised in
  // declaration order.
  WindowGroup group{system};
};

TEST_F(WindowGroupTest, AnswersTheCallingWindowsGeometryTitleAndTheme) {
  auto& main = system.windows["main"];
  main.scale = 2.0;
  main.desktop_theme = runtime::Theme::Dark;
  main.monitor = monitor("screen", 0, 1920);
  // The default frame puts the content 30 pixels below the window's top, hence inner_position y 40
  // against outer y 10, and outer height 830 against 800.
  const struct {
    std::string_view command;
    std::string_view reply;
  } cases[] = {
      {"scale_factor", "2.0"},
      {"inner_position", R"({"x":10,"y":40})"},
      {"outer_position", R"({"x":10,"y":10})"},
      {"inner_size", R"({"height":800,"width":1200})"},
      {"outer_size", R"({"height":830,"width":1200})"},
      {"title", R"("Velmora！")"},
      {"theme", R"("dark")"},
      {"current_monitor",
       R"({"name":"screen","position":{"x":0,"y":0},"scaleFactor":1.0,"size":{"height":1080,"width":1920},)"
       R"("workArea":{"position":{"x":0,"y":30},"size":{"height":1050,"width":1920}}})"},
      {"get_all_windows", R"(["main","other"])"},
  };
  // Replies are JSON text: a double dumps with its ".0", and object keys come out sorted, so
  // height precedes width.
  for (const auto& c : cases) EXPECT_EQ(ask(c.command), c.reply) << c.command;

  main.desktop_theme = runtime::Theme::Light;
  EXPECT_EQ(ask("theme"), R"("light")");
  // Without a desktop theme or a monitor, the replies are JSON null rather than errors.
  main.desktop_theme.reset();
  main.monitor.reset();
  EXPECT_EQ(ask("theme"), "null");
  EXPECT_EQ(ask("current_monitor"), "null");
}

// Each state command reads its own state: flipping one state changes that
// command's answer and no other.
TEST_F(WindowGroupTest, EachStateCommandReadsItsOwnState) {
  // Each command is paired with the WindowStates field it should report, given as a pointer to
  // member.
  const std::pair<std::string_view, bool runtime::WindowStates::*> states[] = {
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
  };
  const runtime::WindowStates defaults;
  for (const auto& [flipped_command, flipped] : states) {
    auto& main = system.windows["main"];
    // Reset every round so the previous round's flip does not leak into this one.
    main.state = defaults;
    main.state.*flipped = !(defaults.*flipped);
    for (const auto& [command, field] : states) {
      // Only the matching command should answer the flipped value. Flipping focused, for instance,
      // turns is_focused's answer over while the eleven others keep their defaults, so a command
      // that reads the wrong field fails.
      const bool expected = command == flipped_command ? !(defaults.*field) : defaults.*field;
      EXPECT_EQ(ask(command), expected ? "true" : "false") << command << " with " << flipped_command << " flipped";
    }
  }
}

TEST_F(WindowGroupTest, LabelNamesAnotherWindowAndMustNameALiveOne) {
  EXPECT_EQ(ask("inner_size", R"({"label":"other"})"), R"({"height":480,"width":640})");
  EXPECT_EQ(ask("title", R"({"label":"other"})"), R"("Other")");
  // A null label counts as no label and answers for the calling window.
  EXPECT_EQ(ask("title", R"({"label":null})"), R"("Velmora！")");
  EXPECT_EQ(ask("is_visible", R"({"label":"gone"})"), R"(error: window.is_visible: no window labelled "gone")");
  EXPECT_EQ(ask("inner_size", R"({"label":7})"),
            R"(error: window.inner_size: argument "label" must be a string, found integer)");
  EXPECT_EQ(ask("title", "[1]"), "error: window.title: arguments must be a JSON object, found array");
  // A null arguments text is accepted like an empty object, unlike the array above.
  EXPECT_EQ(answer(group, "title", "null"), R"("Velmora！")");
}

TEST_F(WindowGroupTest, ToggleMaximizeActsOnResizableMaximizableWindowsOnly) {
  // Only a window that is both resizable and maximizable is toggled; the reply is null in every
  // case.
  const struct {
    bool resizable, maximizable;
    int toggles;
  } cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}, {false, false, 0}};
  for (const auto& c : cases) {
    auto& main = system.windows["main"];
    main.toggles = 0;
    main.state.resizable = c.resizable;
    main.state.maximizable = c.maximizable;
    EXPECT_EQ(ask("internal_toggle_maximize"), "null");
    EXPECT_EQ(main.toggles, c.toggles) << c.resizable << c.maximizable;
  }
  // The label makes the other window the target; its default states allow the toggle.
  EXPECT_EQ(ask("internal_toggle_maximize", R"({"label":"other"})"), "null");
  EXPECT_EQ(system.windows["other"].toggles, 1);
}

TEST_F(WindowGroupTest, MonitorsAndThePointWithin) {
  // A second monitor left of the first, at negative coordinates.
  system.monitor_list = {monitor("left", -1280, 1280, 2.0), monitor("screen", 0, 1920)};
  EXPECT_EQ(json::parse(ask("available_monitors")).size(), 2u);
  EXPECT_EQ(json::parse(ask("available_monitors"))[0]["scaleFactor"], 2.0);
  // Null until the fake has a primary monitor.
  EXPECT_EQ(ask("primary_monitor"), "null");
  system.primary = system.monitor_list[1];
  EXPECT_EQ(json::parse(ask("primary_monitor"))["name"], "screen");

  // Bounds are half-open. "screen" holds x in [0, 1920), so 1919.5 is in and 1920 is out; "left"
  // holds [-1280, 0), so -1 is in and -1281 is out; y = -1 is above both.
  const struct {
    std::string_view point;
    json name;
  } cases[] = {
      {R"({"x":0,"y":0})", "screen"},  {R"({"x":1919.5,"y":1079})", "screen"}, {R"({"x":1920,"y":10})", nullptr},
      {R"({"x":-1,"y":500})", "left"}, {R"({"x":-1281,"y":500})", nullptr},    {R"({"x":100,"y":-1})", nullptr},
  };
  for (const auto& c : cases) {
    json reply = json::parse(ask("monitor_from_point", c.point));
    // A point on no monitor answers null and is compared as null; otherwise only the monitor's
    // name is compared.
    EXPECT_EQ(reply.is_null() ? json(nullptr) : reply["name"], c.name) << c.point;
  }
  EXPECT_EQ(ask("monitor_from_point", R"({"x":"1","y":0})"),
            R"(error: window.monitor_from_point: argument "x" must be a number, found string)");
  // Both coordinates are required and must be numbers.
  EXPECT_EQ(ask("monitor_from_point", R"({"x":1})"), R"(error: window.monitor_from_point: missing argument "y")");
}

TEST_F(WindowGroupTest, CursorPositionOrWhyNot) {
  system.cursor = runtime::PhysicalPosition{-5, 700};
  EXPECT_EQ(ask("cursor_position"), R"({"x":-5,"y":700})");
  system.cursor.reset();
  // With no cursor position the command answers an error, not null.
  EXPECT_EQ(ask("cursor_position"), "error: window.cursor_position: the pointer is on no screen of this display");
}

// These commands get "no such command" so the caller can serve them elsewhere.
TEST_F(WindowGroupTest, LeavesUnservedCommandsToTheCaller) {
  for (std::string_view command : {"activity_name", "scene_identifier", "start_dragging", "set_title", "close"})
    EXPECT_EQ(ask(command), "no such command") << command;
}

TEST_F(WindowGroupTest, PageScriptIsTheDragRegionScript) {
  auto script = group.page_script();
  ASSERT_TRUE(script);
  // The group's page script is the drag-region script, injected into the main frame only.
  EXPECT_EQ(script->text, drag_region_script());
  EXPECT_TRUE(script->main_frame_only);
}

}  // namespace
}  // namespace velmora::shell::groups
