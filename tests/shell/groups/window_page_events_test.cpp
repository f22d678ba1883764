// What the page hears of each window event: its name, payload and target.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <vector>

#include "velmora/shell/groups/window_page_events.hpp"

namespace velmora::shell::groups {
namespace {

using nlohmann::json;

// Records every emit call in order, so a test can check that one event produced exactly one
// emission and what it carried.
struct RecordingEmitter final : EventEmitter {
  struct Emitted {
    std::string event;
    json payload;
    EventTarget target;
  };
  std::vector<Emitted> emitted;
  void emit(std::string_view event, const json& payload, const EventTarget& target) override {
    emitted.push_back({std::string(event), payload, target});
  }
};

TEST(WindowPageEventsTest, EachWindowEventHasItsNameAndPayloadForItsWindow) {
  const std::vector<std::string> paths{"/home/u/a.txt", "/home/u/b c.png"};
  // Pairs each runtime window event with its page event name and its payload as dumped JSON. Focus
  // changes split into focus and blur with no payload; drag-over carries only the position while
  // enter and drop also carry the paths, and leave carries nothing.
  const struct {
    runtime::WindowEventKind kind;
    std::string_view name;
    std::string_view payload;
  } cases[] = {
      {runtime::WindowResized{{1000, 700}}, "casement://resize", R"({"height":700,"width":1000})"},
      {runtime::WindowMoved{{-10, 20}}, "casement://move", R"({"x":-10,"y":20})"},
      {runtime::WindowCloseRequested{}, "casement://close-requested", "null"},
      {runtime::WindowDestroyed{}, "casement://destroyed", "null"},
      {runtime::WindowFocusChanged{true}, "casement://focus", "null"},
      {runtime::WindowFocusChanged{false}, "casement://blur", "null"},
      {runtime::WindowScaleFactorChanged{2.0, {2400, 1600}}, "casement://scale-change",
       R"({"scaleFactor":2.0,"size":{"height":1600,"width":2400}})"},
      {runtime::WindowFileDrag{runtime::WindowFileDrag::Phase::Entered, paths, {5, 6}}, "casement://drag-enter",
       R"({"paths":["/home/u/a.txt","/home/u/b c.png"],"position":{"x":5,"y":6}})"},
      {runtime::WindowFileDrag{runtime::WindowFileDrag::Phase::Over, paths, {7, 8}}, "casement://drag-over",
       R"({"position":{"x":7,"y":8}})"},
      {runtime::WindowFileDrag{runtime::WindowFileDrag::Phase::Dropped, paths, {9, 10}}, "casement://drag-drop",
       R"({"paths":["/home/u/a.txt","/home/u/b c.png"],"position":{"x":9,"y":10}})"},
      {runtime::WindowFileDrag{runtime::WindowFileDrag::Phase::Left, paths, {0, 0}}, "casement://drag-leave", "null"},
      {runtime::WindowThemeChanged{runtime::Theme::Dark}, "casement://theme-changed", R"("dark")"},
      {runtime::WindowThemeChanged{runtime::Theme::Light}, "casement://theme-changed", R"("light")"},
  };
  // A fresh emitter for each case keeps one case's emissions from counting in the next.
  for (const auto& c : cases) {
    RecordingEmitter emitter;
    emit_page_event(emitter, page_event_for(runtime::WindowEvent{"main", c.kind}));
    ASSERT_EQ(emitter.emitted.size(), 1u);
    EXPECT_EQ(emitter.emitted[0].event, c.name);
    // Compared as dumped text, so key order follows nlohmann::json's sorted objects and a double
    // keeps its ".0".
    EXPECT_EQ(emitter.emitted[0].payload.dump(), c.payload) << c.name;
    // Window events are aimed at the window named by the event, here "main".
    EXPECT_EQ(emitter.emitted[0].target.kind, EventTarget::Kind::Window) << c.name;
    EXPECT_EQ(emitter.emitted[0].target.label, "main") << c.name;
  }
}

// Creation events are not aimed at one window: they go to any listener, and a web view's payload
// also names its window.
TEST(WindowPageEventsTest, CreationsGoToEveryListener) {
  const PageEvent window = window_created_event("main");
  EXPECT_EQ(window.name, "casement://window-created");
  EXPECT_EQ(window.payload.dump(), R"({"label":"main"})");
  EXPECT_EQ(window.target.kind, EventTarget::Kind::Any);
  const PageEvent webview = webview_created_event("view", "main");
  EXPECT_EQ(webview.name, "casement://webview-created");
  EXPECT_EQ(webview.payload.dump(), R"({"label":"view","windowLabel":"main"})");
  EXPECT_EQ(webview.target.kind, EventTarget::Kind::Any);
}

}  // namespace
}  // namespace velmora::shell::groups
