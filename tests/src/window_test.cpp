// The window, web view, path, image and resources operations as the front
// end meets them in the real program: the replies to every served call, the
// errors of bad arguments and of what is not served, and the window's
// geometry and maximization changing under the page.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "test_pages.hpp"
#include "velmora/test_support/loopback_app/loopback_app.hpp"

namespace {

using namespace velmora::test_support::loopback_app;
using namespace velmora::test_support::webview;
using nlohmann::json;

class WebViewWindowTest : public LoopbackAppTest {
 protected:
  void start_page() {
    start(pages("window"));
    results_ = report("results");
  }

  // The first state the page reports, from now on, that `wanted` accepts.
  json wait_for_state(const std::function<bool(const json&)>& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + wait_limit;
    json last;
    while (std::chrono::steady_clock::now() < deadline) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      auto body = front_end_->wait_for_report("state-" + std::to_string(next_state_), left);
      if (!body) break;
      ++next_state_;
      last = json::parse(*body);
      if (wanted(last)) return last;
    }
    ADD_FAILURE() << "last state seen: " << last.dump();
    return last;
  }
  // The maximized flag can change a moment before the size follows it, so
  // each waits for both.
  json wait_for_maximized() {
    return wait_for_state([](const json& s) { return s["maximized"] == true && s["innerSize"]["width"] > 1200; });
  }
  json wait_for_restored() {
    return wait_for_state([](const json& s) {
      return s["maximized"] == false && s["innerSize"] == json({{"width", 1200}, {"height", 800}});
    });
  }

  // A double press at a point of the drag region, `x` from the window's left.
  // Presses count on as a third and fourth only where they land as close
  // as a double click's two: press at points far apart, and each pair is a
  // double press of its own however soon it follows the last.
  void double_press_drag_region(int x) {
    const WindowGeometry g = geometry();
    tool("xdotool", {"mousemove", "--sync", std::to_string(g.x + x), std::to_string(g.y + 60)});
    tool("xdotool", {"click", "--repeat", "2", "--delay", "80", "1"});
  }
  void press_m() {
    tool("xdotool", {"windowactivate", "--sync", window_});
    tool("xdotool", {"key", "m"});
  }

  json results_;
  int next_state_ = 0;
};

TEST_F(WebViewWindowTest, EveryServedCallAnswersWhatTheWindowIs) {
  start_page();
  const json& calls = results_;
  const WindowGeometry g = wait_for_size(1200, 800);
  const json screen = calls["current_monitor"]["value"];

  const json expected = {
      {"get_all_windows", ok({"main"})},
      {"scale_factor", ok(1)},
      {"inner_size", ok({{"width", 1200}, {"height", 800}})},
      {"is_fullscreen", ok(false)},
      {"is_minimized", ok(false)},
      {"is_maximized", ok(false)},
      {"is_decorated", ok(true)},
      {"is_resizable", ok(true)},
      {"is_maximizable", ok(true)},
      {"is_minimizable", ok(true)},
      {"is_closable", ok(true)},
      {"is_visible", ok(true)},
      {"is_enabled", ok(true)},
      {"is_always_on_top", ok(false)},
      {"title", ok("Velmora！")},
      {"title_of_main", ok("Velmora！")},
      {"theme", ok("light")},
      {"primary_monitor", ok(screen)},
      {"monitor_from_point", ok(screen)},
      {"monitor_from_point_outside", ok(nullptr)},
      {"available_monitors", ok(json::array({screen}))},
      {"get_all_webviews", ok(json::array({{{"label", "main"}, {"windowLabel", "main"}}}))},
      {"webview_position", ok({{"x", 0}, {"y", 0}})},
      {"webview_size", ok({{"width", 1200}, {"height", 800}})},
      {"resolve_directory", ok((scratch() / "dev.velmora.app").string())},
      {"resolve", ok("/a/c")},
      {"normalize", ok("/a/b")},
      {"join", ok("a/b/c")},
      {"dirname", ok("/a/b")},
      {"extname", ok(".txt")},
      {"basename", ok("c")},
      {"is_absolute", ok(true)},
      {"image_size", ok({{"width", 2}, {"height", 1}})},
      {"image_rgba", ok({1, 2, 3, 4, 5, 6, 7, 8})},
      {"from_bytes", error("image.from_bytes: decoding images from encoded bytes needs image-format support, "
                           "which this build does not have")},
      {"from_path", error("image.from_path: loading images from files needs image-format support, "
                          "which this build does not have")},
      {"resources_close", ok(nullptr)},
  };
  for (const auto& [name, answer] : expected.items()) EXPECT_EQ(calls[name], answer) << name;

  // The one monitor is the virtual screen, 1920x1080 at scale 1.
  EXPECT_EQ(screen["position"], json({{"x", 0}, {"y", 0}}));
  EXPECT_EQ(screen["size"], json({{"width", 1920}, {"height", 1080}}));
  EXPECT_EQ(screen["scaleFactor"], 1);
  EXPECT_TRUE(screen["name"].is_string() && !screen["name"].get<std::string>().empty()) << screen;
  EXPECT_LE(screen["workArea"]["size"]["width"].get<int>(), 1920) << screen;
  EXPECT_EQ(calls["image_new"]["status"], "ok");
  EXPECT_TRUE(calls["image_new"]["value"].is_number_unsigned());
  EXPECT_TRUE(calls["is_focused"]["value"].is_boolean()) << calls["is_focused"];

  // The content area sits where the X server has the window; the frame
  // around it is no smaller.
  EXPECT_EQ(calls["inner_position"], ok({{"x", g.x}, {"y", g.y}}));
  const json outer_at = calls["outer_position"]["value"];
  const json outer_size = calls["outer_size"]["value"];
  EXPECT_LE(outer_at["x"].get<int>(), g.x);
  EXPECT_LE(outer_at["y"].get<int>(), g.y);
  EXPECT_GE(outer_size["width"].get<int>(), 1200);
  EXPECT_GE(outer_size["height"].get<int>(), 800);
  const json cursor = calls["cursor_position"];
  EXPECT_EQ(cursor["status"], "ok") << cursor;
  EXPECT_TRUE(cursor["value"]["x"].is_number_integer() && cursor["value"]["y"].is_number_integer()) << cursor;
}

TEST_F(WebViewWindowTest, BadArgumentsAndUnservedCallsGetTheirTexts) {
  start_page();
  const json expected = {
      {"inner_size_bad_label", error(R"(window.inner_size: argument "label" must be a string, found integer)")},
      {"title_of_unknown", error(R"(window.title: no window labelled "nope")")},
      {"resources_close_again", error("resources.close: resource id " +
                                      std::to_string(results_["image_new"]["value"].get<int>()) + " not found")},
      {"tray", error("plugin tray not found")},
      {"register_listener", error("Command register_listener not found")},
      {"remove_listener", error("Command remove_listener not found")},
      {"activity_name", error("Command activity_name not found")},
      {"scene_identifier", error("Command scene_identifier not found")},
      {"internal_toggle_devtools", error("Command internal_toggle_devtools not found")},
  };
  for (const auto& [name, answer] : expected.items()) EXPECT_EQ(results_[name], answer) << name;
}

TEST_F(WebViewWindowTest, ResizingTheWindowChangesItsInnerSize) {
  start_page();
  wait_for_size(1200, 800);
  tool("xdotool", {"windowsize", window_, "1000", "700"});
  json state = wait_for_state([](const json& s) { return s["innerSize"] == json({{"width", 1000}, {"height", 700}}); });
  EXPECT_EQ(state["innerSize"], json({{"width", 1000}, {"height", 700}}));
  EXPECT_EQ(state["maximized"], false);

  // The window's own listeners heard the resize, in physical pixels.
  if (results_["listen_resize"] == error("plugin event not found")) GTEST_SKIP() << "needs the event group";
  ASSERT_EQ(results_["listen_resize"]["status"], "ok") << results_["listen_resize"];
  json heard;
  for (int n = 0; heard != json({{"width", 1000}, {"height", 700}}); ++n) {
    auto body = front_end_->wait_for_report("resize-event-" + std::to_string(n));
    ASSERT_TRUE(body) << "last resize heard: " << heard;
    heard = json::parse(*body);
  }
}

TEST_F(WebViewWindowTest, DoublePressOnADragRegionAndTheToggleMaximizeAndRestore) {
  start_page();
  const WindowGeometry before = wait_for_size(1200, 800);
  wait_for_restored();

  // Each wait fails the test when its state does not come.
  double_press_drag_region(400);
  wait_for_maximized();
  double_press_drag_region(700);
  wait_for_restored();

  press_m();
  EXPECT_EQ(report("toggle"), ok(nullptr));
  wait_for_maximized();
  press_m();
  wait_for_restored();
  EXPECT_EQ(wait_for_size(1200, 800).width, before.width);
}

}  // namespace
