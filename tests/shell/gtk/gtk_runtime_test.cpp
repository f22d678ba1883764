// The GTK runtime as a user meets it: a real window and web view on a
// display of the test's own, looked at with the X tools, and the probe's exit
// codes and standard error.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "velmora/test_support/process/child_process.hpp"
#include "velmora/test_support/webview/page_server.hpp"
#include "velmora/test_support/webview/scratch_folder.hpp"
#include "velmora/test_support/webview/screen.hpp"
#include "velmora/test_support/webview/virtual_display.hpp"
#include "velmora/test_support/webview/wait_limit.hpp"
#include "velmora/test_support/webview/wayland_compositor.hpp"
#include "velmora/test_support/webview/window_geometry.hpp"

namespace {

using namespace std::chrono_literals;
using namespace velmora::test_support::process;
using namespace velmora::test_support::webview;
using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;

// Counts the occurrences of part in text, overlapping ones included, because each search restarts
// one character after the last match: "aa" in "aaa" counts 2. The tests use it to show that a
// failure message is printed exactly once.
int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The probe's "request {...}" lines, in order.
std::vector<json> requests_seen(const std::string& output) {
  std::vector<json> out;
  std::istringstream lines(output);
  std::string line;
  // Only lines that begin with "request " are kept, and substr(8) drops exactly that prefix. If
  // the rest of the line is not JSON, json::parse throws and the test fails.
  while (std::getline(lines, line))
    if (line.starts_with("request ")) out.push_back(json::parse(line.substr(8)));
  return out;
}

// Each test gets its own virtual display and loopback page server. start_probe must run before any
// helper that reads probe_ or window_.
class GtkWindowTest : public ::testing::Test {
 protected:
  // Launches the probe on this test's display and looks up the X window its process owns. An empty
  // window id fails here, with the probe's standard error as the message.
  void start_probe(std::vector<std::string> arguments) {
    probe_ = display_.start(VELMORA_GTK_PROBE, std::move(arguments));
    window_ = find_window_of(display_, probe_->pid());
    ASSERT_FALSE(window_.empty()) << probe_->standard_error();
  }
  // The page URL always comes right after "window", and extra flags such as "--max" or "--data"
  // follow it.
  void start_bridge_page(std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments{"window", server_.url("bridge.html")};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    start_probe(std::move(arguments));
  }

  // A nonzero exit from the tool is recorded as a failure, but its output is still returned, so
  // the test carries on.
  std::string tool(const std::string& program, std::vector<std::string> arguments) {
    ChildProcessResult result = display_.run_tool(program, std::move(arguments));
    EXPECT_EQ(result.exit_code, 0) << program << ": " << result.standard_error;
    return result.standard_output;
  }

  WindowGeometry geometry() { return window_geometry(display_, window_); }
  // The returned geometry is compared afterwards, so a wait that ends at another size still shows
  // up as a failed check.
  WindowGeometry wait_for_size(int width, int height) { return wait_for_window_size(display_, window_, width, height); }

  // The page posts a "call" report once its script has made its bridge call. With no report, the
  // probe's output becomes the failure message, and a null json is returned so the comparisons
  // that follow fail instead of throwing.
  json page_call_result() {
    auto report = server_.wait_for_report("call");
    EXPECT_TRUE(report) << probe_->standard_output() << probe_->standard_error();
    return report ? json::parse(*report) : json();
  }

  // Members are destroyed in reverse order, so the probe process goes first, then the page server,
  // then the display it ran on.
  VirtualDisplay display_;
  PageServer server_{VELMORA_TEST_PAGES};
  std::unique_ptr<BackgroundProcess> probe_;
  std::string window_;
};

TEST_F(GtkWindowTest, OpensWithTheTitleInnerSizeAndIconGiven) {
  start_bridge_page();
  // The title ends in a full-width exclamation mark, so this also checks that non-ASCII text
  // reaches _NET_WM_NAME intact.
  EXPECT_THAT(tool("xprop", {"-id", window_, "_NET_WM_NAME"}), HasSubstr("= \"Velmora！\""));
  WindowGeometry g = wait_for_size(1200, 800);
  EXPECT_EQ(g.width, 1200);
  EXPECT_EQ(g.height, 800);
  // Width, height, then ARGB pixels: the first one is the icon's red corner.
  std::string icon = tool("xprop", {"-id", window_, "-f", "_NET_WM_ICON", "32c", " $0+\n", "_NET_WM_ICON"});
  // With format 32c and output " $0+\n", xprop prints every cardinal of the property separated by
  // commas, so the text starts with the 32 by 32 size and then the first pixel.
  EXPECT_TRUE(icon.starts_with("_NET_WM_ICON(CARDINAL) 32, 32, 4294901760, ")) << icon.substr(0, 80);
}

// One resize step: the size asked for through xdotool, and the size the window must end at.
struct ResizeCase {
  int asked_width, asked_height, expected_width, expected_height;
};

TEST_F(GtkWindowTest, RefusesToShrinkBelowItsMinimumSize) {
  start_bridge_page();
  wait_for_size(1200, 800);
  // The second row shows the resize itself works, so the first one is a refusal.
  for (ResizeCase c : {ResizeCase{500, 300, 960, 640}, ResizeCase{1000, 700, 1000, 700}}) {
    // The steps run in order on one window, so the second step starts from the 960x640 that the
    // first was clamped to.
    tool("xdotool", {"windowsize", window_, std::to_string(c.asked_width), std::to_string(c.asked_height)});
    WindowGeometry g = wait_for_size(c.expected_width, c.expected_height);
    // 960x640 is the smallest size the window keeps, and it must hold after every step, refused or
    // not.
    EXPECT_GE(g.width, 960);
    EXPECT_GE(g.height, 640);
    EXPECT_EQ(g.width, c.expected_width) << "asked " << c.asked_width;
    EXPECT_EQ(g.height, c.expected_height) << "asked " << c.asked_height;
  }
}

TEST_F(GtkWindowTest, GrowsNoLargerThanItsMaximumSize) {
  // "--max" sets the largest inner size. The first step asks beyond it in both directions and must
  // be clamped to 1400x900.
  start_bridge_page({"--max", "1400x900"});
  wait_for_size(1200, 800);
  for (ResizeCase c : {ResizeCase{1800, 1000, 1400, 900}, ResizeCase{1300, 850, 1300, 850}}) {
    tool("xdotool", {"windowsize", window_, std::to_string(c.asked_width), std::to_string(c.asked_height)});
    WindowGeometry g = wait_for_size(c.expected_width, c.expected_height);
    EXPECT_EQ(g.width, c.expected_width) << "asked " << c.asked_width;
    EXPECT_EQ(g.height, c.expected_height) << "asked " << c.asked_height;
  }
}

// Weston draws no title bar: GTK draws the window's own, and a shadow
// around it. The compositor is told the limits of the whole window without
// the shadow (set_window_geometry gives what that is): the content's, with
// the title bar added.
TEST(GtkWaylandTest, TellsTheCompositorTheLimitsOfTheContent) {
  // Here the probe runs under a Wayland compositor instead of the virtual X display, so the window
  // goes through GTK's Wayland backend.
  WaylandCompositor compositor;
  PageServer server(VELMORA_TEST_PAGES);
  auto environment = compositor.environment();
  // WAYLAND_DEBUG=1 makes the Wayland client library log its protocol requests to standard error,
  // which is the log the loop below reads.
  environment.emplace_back("WAYLAND_DEBUG", "1");
  BackgroundProcess probe(VELMORA_GTK_PROBE, {"window", server.url("bridge.html"), "--max", "1400x900"},
                          std::move(environment));
  // The content at its first size.
  ASSERT_TRUE(probe.wait_for_output("window main resized 1200x800\n", wait_limit)) << probe.complete_lines();
  // Each holds the arguments of the last matching request in the log, or nothing if no such
  // request has been logged yet.
  std::optional<std::vector<int>> geometry, minimum, maximum;
  std::vector<int> around;
  for (const auto deadline = std::chrono::steady_clock::now() + wait_limit; std::chrono::steady_clock::now() < deadline;
       std::this_thread::sleep_for(100ms)) {
    const std::string log = probe.standard_error();
    geometry = last_request(log, "xdg_surface.set_window_geometry");
    minimum = last_request(log, "xdg_toplevel.set_min_size");
    maximum = last_request(log, "xdg_toplevel.set_max_size");
    // set_window_geometry carries x, y, width and height. A shorter list, or a missing limit,
    // means the probe has not got that far, so the loop polls again.
    if (!geometry || geometry->size() != 4 || !minimum || !maximum) continue;
    // The room the title bar adds is the window geometry minus the 1200x800 content. For a
    // geometry of 0, 0, 1200, 837 this gives {0, 37}, so the expected maximum is 1400x937 and the
    // expected minimum is 960x677.
    around = {(*geometry)[2] - 1200, (*geometry)[3] - 800};
    // The loop stops once the maximum matches. Otherwise it ends at the deadline, and the checks
    // below report the last values it read.
    if (*maximum == std::vector<int>{1400 + around[0], 900 + around[1]}) break;
  }
  ASSERT_TRUE(geometry && minimum && maximum) << "no window geometry or limits";
  // A height difference of zero would mean the limits leave out a title bar entirely.
  EXPECT_GT(around[1], 0) << "no title bar";
  EXPECT_EQ(*minimum, (std::vector<int>{960 + around[0], 640 + around[1]}));
  EXPECT_EQ(*maximum, (std::vector<int>{1400 + around[0], 900 + around[1]}));
}

TEST_F(GtkWindowTest, ShowsThePageFromTheLoopbackServer) {
  start_bridge_page();
  // Only the wait matters: the page has loaded and run before the screen is looked at.
  page_call_result();  // the page has run its script
  // Pixels are read in screen coordinates, so the window's offset is added to half its size.
  WindowGeometry g = geometry();
  const std::filesystem::path shot = std::filesystem::path(VELMORA_TEST_OUTPUT) / "gtk_page_screenshot.png";
  // The page's background, #1e90ff, once the screen shows the page.
  const Rgb page{30, 144, 255};
  auto center = [&](const std::filesystem::path& seen) {
    return pixel_at(display_, seen, g.x + g.width / 2, g.y + g.height / 2);
  };
  // wait_for_screen gets the file and the centre test as its condition. The check after it reads
  // the file again, so the test fails if the wait ended without the page colour.
  wait_for_screen(display_, shot, [&](const std::filesystem::path& seen) { return center(seen) == page; });
  EXPECT_EQ(center(shot), page);
}

TEST_F(GtkWindowTest, SchemeCallReachesTheHandlerWithThePageOrigin) {
  start_bridge_page();
  json result = page_call_result();
  EXPECT_EQ(result, json::parse(R"({"status": "ok", "body": {"echo": {"label": "main", "n": 7}}})"));
  std::vector<json> requests = requests_seen(probe_->standard_output());
  // Exactly one request is logged, because the scheme call succeeded and the message channel was
  // never used.
  ASSERT_EQ(requests.size(), 1u);
  const json& r = requests[0];
  EXPECT_EQ(r["method"], "POST");
  // The path is percent-encoded as the browser sends it: %3A stands for ":" and %7C for "|".
  EXPECT_EQ(r["path"], "plugin%3Awindow%7Ctitle");
  EXPECT_EQ(r["webview"], "main");
  // The bodies are compared as parsed JSON, so spacing and key order make no difference.
  EXPECT_EQ(json::parse(r["body"].get<std::string>()), json::parse(R"({"label":"main","n":7})"));
  // The origin is the loopback page server on its own port.
  EXPECT_EQ(r["headers"]["origin"], "http://127.0.0.1:" + std::to_string(server_.port()));
  EXPECT_EQ(r["headers"]["content-type"], "application/json");
  EXPECT_EQ(r["headers"]["casement-callback"], "1");
  EXPECT_EQ(r["headers"]["casement-error"], "2");
  EXPECT_EQ(r["headers"]["casement-invoke-key"], "probe-invoke-key");
}

TEST_F(GtkWindowTest, BlockedSchemeFallsBackToTheMessageChannelWithTheSameRequest) {
  // "--refuse-first-call" makes the probe refuse the first scheme request, so the page has to send
  // the call again over the message channel.
  start_bridge_page({"--refuse-first-call"});
  json result = page_call_result();
  EXPECT_EQ(result, json::parse(R"({"status": "ok", "body": {"echo": {"label": "main", "n": 7}}})"));
  std::vector<json> requests = requests_seen(probe_->standard_output());
  ASSERT_EQ(requests.size(), 2u);
  const json& scheme = requests[0];
  const json& channel = requests[1];
  for (const char* field : {"method", "path", "webview"}) EXPECT_EQ(scheme[field], channel[field]);
  // The bodies may differ in spacing only.
  EXPECT_EQ(json::parse(scheme["body"].get<std::string>()), json::parse(channel["body"].get<std::string>()));
  // The browser adds headers of its own (accept, referer, ...); the bridge's must agree.
  for (const char* name : {"origin", "content-type", "casement-callback", "casement-error", "casement-invoke-key"}) {
    // The header is checked on its own first, so one missing from the channel request is named in
    // the failure instead of showing up only as a null.
    EXPECT_TRUE(channel["headers"].contains(name)) << name;
    EXPECT_EQ(scheme["headers"][name], channel["headers"][name]) << name;
  }
}

TEST_F(GtkWindowTest, KeyPressHookSeesKeysBeforeThePage) {
  start_bridge_page();
  page_call_result();
  // --sync waits until the window is active, so the keys go to it and not to whatever had focus
  // before.
  tool("xdotool", {"windowactivate", "--sync", window_});
  // The 100ms delay between keys keeps them as two separate presses, in order.
  tool("xdotool", {"key", "--delay", "100", "x", "y"});
  // The page reports every key it has seen: "x", had it come, came before.
  auto seen = server_.wait_for_report("key-y");
  ASSERT_TRUE(seen) << probe_->standard_error();
  // A list holding only "y" means "x" never reached the page, and the probe's log shows that its
  // hook took it.
  EXPECT_EQ(json::parse(*seen), json({"y"}));
  EXPECT_THAT(probe_->standard_output(), HasSubstr("hook swallowed x in main"));
}

TEST_F(GtkWindowTest, CloseRequestEndsTheProcessWithCodeZero) {
  // The data folder sits in a fresh scratch folder, so the checks below only see folders made by
  // this run.
  const ScratchFolder scratch("gtk-test");
  const std::filesystem::path data = scratch.path() / "webview";
  start_bridge_page({"--data", data.string()});
  page_call_result();
  // The web view keeps its browsing data and cache below the folder given.
  EXPECT_TRUE(std::filesystem::is_directory(data / "data"));
  EXPECT_TRUE(std::filesystem::is_directory(data / "cache"));
  // -i picks the window by its numeric id, and -c asks for it to close, as a user closing it
  // would.
  tool("wmctrl", {"-i", "-c", window_});
  EXPECT_EQ(probe_->wait(wait_limit), 0) << probe_->standard_error();
  std::string out = probe_->standard_output();
  // The log lines must come in this order: the close is requested, then the window is destroyed,
  // then the loop exits with 0.
  auto closing = out.find("window main close-requested");
  auto destroyed = out.find("window main destroyed");
  auto exit = out.find("exit 0");
  ASSERT_NE(closing, std::string::npos) << out;
  EXPECT_LT(closing, destroyed);
  EXPECT_LT(destroyed, exit);
}

TEST_F(GtkWindowTest, FailureWhileAMenuClickIsHandledEndsTheProcessWith101Once) {
  // Both kinds run in one test. start_probe replaces probe_, which releases the first round's
  // process before the second one starts.
  for (auto [kind, message] : {std::pair{"fatal", "probe failure in the menu handler"},
                               std::pair{"exception", "probe exception in the menu handler"}}) {
    start_probe({"fail-in-menu", kind});
    // The menu must be on screen before any key is sent.
    ASSERT_TRUE(probe_->wait_for_output("menu shown", wait_limit)) << probe_->standard_error();
    // F10 selects the bar's one item, Return activates it.
    tool("xdotool", {"windowfocus", "--sync", window_});
    // The keys are sent only after windowfocus --sync has returned, so they reach this window.
    tool("xdotool", {"key", "F10", "Return"});
    EXPECT_EQ(probe_->wait(wait_limit), 101) << kind << ": " << probe_->standard_output() << probe_->standard_error();
    EXPECT_THAT(probe_->standard_output(), HasSubstr("menu handler failing"));
    // The failure message must appear once, and not again when the failure is passed on.
    EXPECT_EQ(count_of(probe_->standard_error(), message), 1) << probe_->standard_error();
    // There is no "exit 0" line, because the failure stops the loop before its normal exit.
    EXPECT_THAT(probe_->standard_output(), Not(HasSubstr("exit 0")));
  }
}

TEST_F(GtkWindowTest, AssetSchemeServesThePageWithItsOwnOrigin) {
  start_probe({"asset-page"});
  // The test waits only for the first request line, and the count below checks that no second one
  // had been logged by then.
  ASSERT_TRUE(probe_->wait_for_output("request ", wait_limit)) << probe_->standard_error();
  std::vector<json> requests = requests_seen(probe_->standard_output());
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["path"], "asset-call");
  // A page served by the asset scheme carries that scheme's own origin.
  EXPECT_EQ(requests[0]["headers"]["origin"], "casement://localhost");
  EXPECT_THAT(probe_->standard_output(), HasSubstr("asset index.html"));
}

// Runs the probe to its end on a display of its own.
class GtkProcessTest : public ::testing::Test {
 protected:
  // Unlike GtkWindowTest, this runs the probe to its end, allowing up to 120 seconds, and returns
  // its exit code and both outputs.
  ChildProcessResult run_probe(std::vector<std::string> arguments) {
    return display_.run_tool(VELMORA_GTK_PROBE, std::move(arguments), 120s);
  }
  VirtualDisplay display_;
};

TEST_F(GtkProcessTest, CreatingTheRuntimeOffTheMainThreadStopsWith101) {
  ChildProcessResult result = run_probe({"off-main-thread"});
  EXPECT_EQ(result.exit_code, 101) << describe_end(result);
  EXPECT_THAT(result.standard_error,
              HasSubstr("Initializing the event loop outside of the main thread is a significant "
                        "cross-platform compatibility hazard. "));
  EXPECT_THAT(result.standard_error, HasSubstr("RuntimeSettings::any_thread"));
  // No "created" line was printed, so the runtime was refused before it was built.
  EXPECT_THAT(result.standard_output, Not(HasSubstr("created")));
}

TEST_F(GtkProcessTest, FailureInTheRunCallbackIsRaisedAgainOnTheMainThreadOnce) {
  for (auto [kind, message] : {std::pair{"fatal", "probe failure in the run callback"},
                               std::pair{"exception", "probe exception in the run callback"}}) {
    ChildProcessResult result = run_probe({"fail-in-callback", kind});
    EXPECT_EQ(result.exit_code, 101) << kind << ": " << describe_end(result);
    // The failure comes off the main thread and is raised again on it. A count of 1 shows it is
    // reported only once.
    EXPECT_EQ(count_of(result.standard_error, message), 1) << result.standard_error;
    EXPECT_THAT(result.standard_output, HasSubstr("user 1"));
    // No event after the failure: neither the second user event nor the exit.
    EXPECT_THAT(result.standard_output, Not(HasSubstr("user 2")));
    EXPECT_THAT(result.standard_output, Not(HasSubstr("exit")));
  }
}

TEST_F(GtkProcessTest, ProxyCarriesEventsFromAnotherThreadAndAnExitRequest) {
  ChildProcessResult result = run_probe({"proxy"});
  EXPECT_EQ(result.exit_code, 0) << describe_end(result) << result.standard_error;
  // The second install of the proxy is discarded before the loop reports ready, and the two lines
  // must be adjacent and in this order.
  EXPECT_THAT(result.standard_output, HasSubstr("second install discarded\nready\n"));
  // Positions in the output give the order of delivery: the user event from the other thread, then
  // the menu event, then the exit.
  auto user = result.standard_output.find("user 7");
  auto menu = result.standard_output.find("menu item-1");
  auto exit = result.standard_output.find("exit 0");
  ASSERT_NE(user, std::string::npos) << result.standard_output;
  EXPECT_LT(user, menu);
  EXPECT_LT(menu, exit);
  // This check is needed because find returns npos, the largest value, when "exit 0" is missing,
  // and a found menu line would then still pass the check above.
  EXPECT_NE(exit, std::string::npos);
}

}  // namespace
