// Events and menus as the front end and the user meet them: the page
// listens and emits through the event group; a menu bar the page built is
// clicked and its accelerators typed with the X tools, and looked at in
// screenshots until they show what is expected.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_pages.hpp"
#include "velmora/test_support/loopback_app/loopback_app.hpp"
#include "velmora/test_support/webview/screen.hpp"

namespace {

using namespace velmora::test_support::loopback_app;
using namespace velmora::test_support::webview;
using nlohmann::json;

// A point of the window, and whether it shows the page there or something
// drawn over it (the bar, an open menu).
struct Look {
  int x, y;
  bool page;
};

class WebviewMenuTest : public LoopbackAppTest {
 protected:
  // The page's background, #2e8b57.
  static bool is_page(const Rgb& c) {
    return std::abs(c.r - 0x2e) < 8 && std::abs(c.g - 0x8b) < 8 && std::abs(c.b - 0x57) < 8;
  }

  // Whether the screen came to show every look, in screenshots of the whole
  // screen (menus are windows of the toolkit's own); the last one stays as
  // `name`.png for a person to look at.
  bool shows(const std::string& name, std::vector<Look> looks) {
    const WindowGeometry g = geometry();
    return wait_for_screen(display_, std::filesystem::path(VELMORA_TEST_OUTPUT) / (name + ".png"),
                           [&](const std::filesystem::path& shot) {
                             for (const Look& l : looks)
                               if (is_page(pixel_at(display_, shot, g.x + l.x, g.y + l.y)) != l.page) return false;
                             return true;
                           });
  }

  void click(int x, int y) {
    tool("xdotool", {"mousemove", "--sync", "--window", window_, std::to_string(x), std::to_string(y)});
    tool("xdotool", {"click", "1"});
  }

  // Typed into the focused window, as a person types.
  void key(const std::string& keys) {
    tool("xdotool", {"windowfocus", "--sync", window_});
    tool("xdotool", {"key", keys});
  }
};

TEST_F(WebviewMenuTest, ListenersHearEmitsTheirTargetsAndLargePayloadsUntilUnlistened) {
  start(pages("events"));
  const json results = report("results");
  ASSERT_FALSE(results.contains("failure")) << results["failure"];
  // The application's counter: the first listener of the process is 0.
  EXPECT_EQ(results["ids"], json({0, 1, 2, 3, 4}));
  // Heard once before unlisten, never after.
  EXPECT_EQ(results["ping"], json::array({{{"n", 1}}}));
  EXPECT_EQ(results["toMain"], json::array({"for main"}));
  EXPECT_EQ(results["toOther"], json::array());
  // 10 KB: above the inline limit, so fetched from the queue, once.
  EXPECT_EQ(results["big"]["length"], 10240);
  EXPECT_EQ(results["big"]["same"], true);
  EXPECT_EQ(results["fetchAgain"], json(std::vector<json>(8, error("data not found"))));
}

TEST_F(WebviewMenuTest, AResizedWindowsEventReachesAListener) {
  start(pages("events"));
  ASSERT_EQ(report("listening"), true);
  tool("xdotool", {"windowsize", window_, "1000", "700"});
  EXPECT_EQ(report("resized"), json({{"width", 1000}, {"height", 700}}));
}

TEST_F(WebviewMenuTest, AWindowMenuBarIsShownClickedAndTypedAt) {
  start(pages("menus"));
  const json built = report("built");
  ASSERT_FALSE(built.contains("failure")) << built["failure"];
  EXPECT_EQ(built["made"]["value"][1], "bar");
  EXPECT_EQ(built["shown"], ok(nullptr));
  EXPECT_EQ(built["items"]["value"].size(), 2u);
  EXPECT_EQ(built["outOfRange"], error("menu.remove_at: position 2 is out of range for a menu of 2 items"));
  EXPECT_EQ(built["found"]["value"]["kind"], "Check");

  // The bar sits above the page: grey at the top, the page's green below.
  EXPECT_TRUE(shows("menu-bar", {{200, 8, false}, {200, 200, true}}));

  // A click on File, then on Save once the menu is open over the page.
  click(25, 12);
  ASSERT_TRUE(shows("menu-file-open", {{40, 42, false}}));
  click(40, 42);
  EXPECT_EQ(report("activated-1"), "save");

  // The accelerators, through the menu stash.
  click(600, 400);
  key("ctrl+shift+s");
  EXPECT_EQ(report("activated-2"), "save");
  key("ctrl+e");
  EXPECT_EQ(report("activated-3"), "export");

  // Disabled, Export no longer answers its key; Save still does.
  key("d");
  EXPECT_EQ(report("disabled"), ok(nullptr));
  key("ctrl+e");
  key("ctrl+shift+s");
  EXPECT_EQ(report("activated-4"), "save");
  EXPECT_FALSE(front_end_->has_report("activated-5"));
}

TEST_F(WebviewMenuTest, APopupShowsTheMenuAndACheckItemTurnsOver) {
  start(pages("menus"));
  ASSERT_FALSE(report("built").contains("failure"));
  click(600, 400);
  key("p");
  EXPECT_EQ(report("popped"), ok(nullptr));
  // The popup's first item lies just right of and below the point asked
  // for (the page's 300,200, below the bar); it holds the pointer until it
  // is gone again.
  const Look popup_item{330, 30 + 200 + 10, false};
  EXPECT_TRUE(shows("menu-popup", {popup_item}));
  key("Escape");
  ASSERT_TRUE(shows("menu-popup-closed", {{popup_item.x, popup_item.y, true}}));

  // Autosave, the fourth item of File: checked at first, turned over by a click.
  click(25, 12);
  ASSERT_TRUE(shows("menu-file-autosave", {{40, 91, false}}));
  click(40, 91);
  EXPECT_EQ(report("activated-1"), "autosave");
  click(600, 400);
  key("c");
  EXPECT_EQ(report("checked"), ok(false));
  // A popup the page asks for opens without a press of the user's, and
  // without the toolkit complaining of it.
  EXPECT_THAT(program_->standard_error(), ::testing::Not(::testing::HasSubstr("WARNING")));
}

}  // namespace
