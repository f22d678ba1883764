// The real program's window as a user meets it: its title, size, size
// limit, icon and page, looked at with the X tools, and its end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "test_pages.hpp"
#include "velmora/definition/window_icon.hpp"
#include "velmora/test_support/loopback_app/loopback_app.hpp"
#include "velmora/test_support/webview/screen.hpp"
#include "velmora/test_support/webview/wayland_compositor.hpp"

namespace {

using namespace std::chrono_literals;
using namespace velmora::test_support::loopback_app;
using namespace velmora::test_support::webview;
using nlohmann::json;
using ::testing::HasSubstr;

// The numbers of an "xprop -f NAME 32c ' $0+\n' NAME" line, after its
// name and type.
std::vector<std::uint32_t> cardinals_of(const std::string& line) {
  std::vector<std::uint32_t> numbers;
  std::istringstream in(line.substr(line.find(')') + 1));
  std::string word;
  while (in >> word) numbers.push_back(static_cast<std::uint32_t>(std::stoul(word)));
  return numbers;
}

json size(int width, int height) { return {{"width", width}, {"height", height}}; }

class AppWindowTest : public LoopbackAppTest {
 protected:
  // The sizes the page "sized" reports from number `n` on, up to
  // `width`x`height`: none below the window's minimum. The number of the
  // next report.
  std::size_t page_sizes_up_to(std::size_t n, int width, int height) {
    for (json seen; seen != size(width, height);) {
      seen = nth_report("size", n++);
      if (seen.is_null()) break;  // none: the failure is out
      EXPECT_GE(seen["width"], 960) << seen;
      EXPECT_GE(seen["height"], 640) << seen;
    }
    return n;
  }
};

TEST_F(AppWindowTest, OpensTitledAtItsSizeWithTheDefaultIcon) {
  start(pages("solid"));
  EXPECT_THAT(tool("xprop", {"-id", window_, "_NET_WM_NAME"}), HasSubstr("= \"Velmora！\"\n"));
  EXPECT_EQ(tool("xdotool", {"getwindowname", window_}), "Velmora！\n");
  WindowGeometry g = wait_for_size(1200, 800);
  EXPECT_EQ(g.width, 1200);
  EXPECT_EQ(g.height, 800);

  // Width, height, then one ARGB cardinal per pixel, rows top to bottom.
  std::vector<std::uint32_t> icon =
      cardinals_of(tool("xprop", {"-id", window_, "-f", "_NET_WM_ICON", "32c", " $0+\n", "_NET_WM_ICON"}));
  ASSERT_GE(icon.size(), 2u + 32 * 32);
  EXPECT_EQ(icon[0], 32u);
  EXPECT_EQ(icon[1], 32u);
  const auto& rgba = velmora::definition::window_icon_pixels;
  int differing = 0;
  for (std::size_t i = 0; i < 32 * 32; ++i) {
    const std::uint32_t argb = std::uint32_t{rgba[4 * i + 3]} << 24 | std::uint32_t{rgba[4 * i]} << 16 |
                               std::uint32_t{rgba[4 * i + 1]} << 8 | std::uint32_t{rgba[4 * i + 2]};
    if (icon[2 + i] != argb && differing++ < 5) ADD_FAILURE() << "pixel " << i << ": " << icon[2 + i] << " != " << argb;
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(AppWindowTest, RefusesToShrinkBelowItsMinimumSize) {
  start(pages("sized"));
  wait_for_size(1200, 800);
  std::size_t sizes = page_sizes_up_to(0, 1200, 800);
  // The second resize shows resizing works, so the first one is a refusal.
  struct Resize {
    int asked_width, asked_height, width, height;
  };
  for (Resize r : {Resize{500, 300, 960, 640}, Resize{1000, 700, 1000, 700}}) {
    tool("xdotool", {"windowsize", window_, std::to_string(r.asked_width), std::to_string(r.asked_height)});
    WindowGeometry g = wait_for_size(r.width, r.height);
    EXPECT_EQ(g.width, r.width) << "asked " << r.asked_width;
    EXPECT_EQ(g.height, r.height) << "asked " << r.asked_height;
    sizes = page_sizes_up_to(sizes, r.width, r.height);
  }
}

// Weston draws no title bar: GTK draws the window's own, and a shadow
// around it. The compositor is told the minimum of the whole window without
// the shadow (set_window_geometry gives what that is): the content's
// minimum with the title bar added.
TEST_F(AppWindowTest, TellsAWaylandCompositorTheMinimumOfTheContent) {
  WaylandCompositor compositor;
  front_end_ = std::make_unique<PageServer>(pages("sized"));
  auto environment = compositor.environment();
  environment.emplace_back("WAYLAND_DEBUG", "1");
  launch(front_end_->url(""), std::move(environment));
  page_sizes_up_to(0, 1200, 800);
  std::optional<std::vector<int>> geometry, minimum;
  for (const auto deadline = std::chrono::steady_clock::now() + wait_limit;
       !(geometry && minimum) && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(100ms)) {
    const std::string log = program_->standard_error();
    geometry = last_request(log, "xdg_surface.set_window_geometry");
    minimum = last_request(log, "xdg_toplevel.set_min_size");
  }
  ASSERT_TRUE(geometry && geometry->size() == 4 && minimum) << "no window geometry or minimum";
  const int around_width = (*geometry)[2] - 1200, around_height = (*geometry)[3] - 800;
  EXPECT_GT(around_height, 0) << "no title bar";
  EXPECT_EQ(*minimum, (std::vector<int>{960 + around_width, 640 + around_height}));
}

TEST_F(AppWindowTest, ShowsTheFrontEndPageInsideTheWholeWindow) {
  start(pages("solid"));
  report("painted");
  WindowGeometry g = wait_for_size(1200, 800);
  const std::filesystem::path shot = std::filesystem::path(VELMORA_TEST_OUTPUT) / "app_window_screenshot.png";
  // The page's background, #2e8b57, at the center and just inside each corner:
  // the shell draws nothing of its own inside the frame.
  const Rgb page{46, 139, 87};
  const std::pair<int, int> points[] = {
      {g.x + g.width / 2, g.y + g.height / 2}, {g.x + 2, g.y + 2}, {g.x + g.width - 3, g.y + g.height - 3}};
  wait_for_screen(display_, shot, [&](const std::filesystem::path& seen) {
    for (auto [x, y] : points)
      if (pixel_at(display_, seen, x, y) != page) return false;
    return true;
  });
  for (auto [x, y] : points) EXPECT_EQ(pixel_at(display_, shot, x, y), page) << x << "," << y;
}

TEST_F(AppWindowTest, ClosingTheWindowEndsTheProgramWithZero) {
  start(pages("solid"));
  report("painted");
  tool("wmctrl", {"-i", "-c", window_});
  EXPECT_EQ(program_->wait(wait_limit), 0) << program_->standard_error();
}

}  // namespace
