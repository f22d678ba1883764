// The page bridge of the real program as the front end meets it: calls made
// through the shell's own page scripts, from the front-end page, from a
// page of another origin, with the scheme blocked, and from a drag region.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "loopback_app.hpp"
#include "velmora/shell/shell_version.hpp"

namespace {

using namespace std::chrono_literals;
using namespace velmora::test_support::webview;
using nlohmann::json;
using ::testing::StartsWith;


class AppBridgeTest : public LoopbackAppTest {};

TEST_F(AppBridgeTest, FrontEndCallsGetTheAnswersOfTheShell) {
  start(pages("bridge"));
  json results = report("results");
  EXPECT_EQ(results["origin"], "http://127.0.0.1:" + std::to_string(VELMORA_LOOPBACK_PORT));
  const json expected = {
      {"version", ok("1.0.0")},
      {"name", ok("Velmora")},
      {"shell_version", ok(std::string(velmora::shell::casement_version()))},
      {"identifier", ok("dev.velmora.app")},
      {"bundle_type", ok(nullptr)},
      {"supports_multiple_windows", ok(true)},
      // Granted, but the shell has no tray group.
      {"tray", error("plugin tray not found")},
      // Granted, but the application group has no such command.
      {"register_listener", error("Command register_listener not found")},
      {"app_hide", error("Command plugin:app|app_hide not allowed by ACL")},
      {"fetch_non_numeric", error("missing channel id header")},
      {"fetch_unknown", error("data not found")},
      // The channel group is outside the grants: a command it lacks is not found.
      {"channel_other", error("Command other not found")},
  };
  for (const auto& [name, answer] : expected.items()) EXPECT_EQ(results["calls"][name], answer) << name;
  EXPECT_EQ(results["path"], json({{"sep", "/"}, {"delimiter", ":"}}));
}

TEST_F(AppBridgeTest, EventGroupGivesThePageItsUnregisterFunction) {
  start(pages("bridge"));
  json results = report("results");
  if (results["eventGroup"] == error("plugin event not found")) GTEST_SKIP() << "needs the event group";
  EXPECT_EQ(results["unregisterListener"], "function");
}

TEST_F(AppBridgeTest, PageOfAnotherOriginIsRefusedEveryGrantedCall) {
  PageServer remote(pages("bridge"));
  // The front end sends the window on to the other server.
  std::filesystem::create_directories(scratch() / "front-end");
  std::ofstream(scratch() / "front-end" / "index.html")
      << "<!doctype html><script>location.href = \"" << remote.url("index.html") << "\";</script>\n";
  start(scratch() / "front-end");
  json results = report("results", &remote);
  EXPECT_EQ(results["origin"], "http://127.0.0.1:" + std::to_string(remote.port()));
  for (const char* name : {"version", "name", "shell_version", "identifier", "bundle_type",
                           "supports_multiple_windows", "tray", "register_listener", "app_hide"}) {
    EXPECT_EQ(results["calls"][name]["status"], "error") << name;
    EXPECT_THAT(results["calls"][name]["value"].get<std::string>(),
                ::testing::MatchesRegex("Command plugin:[a-z_]+\\|[a-z_]+ not allowed by ACL"))
        << name;
  }
  EXPECT_EQ(results["calls"]["version"], error("Command plugin:app|version not allowed by ACL"));
  // The channel group needs no grant, whatever the origin.
  EXPECT_EQ(results["calls"]["fetch_unknown"], error("data not found"));
  EXPECT_EQ(results["calls"]["channel_other"], error("Command other not found"));
}

TEST_F(AppBridgeTest, BlockedSchemeRequestFallsBackToTheMessageChannel) {
  start(pages("csp"));
  json results = report("results");
  EXPECT_EQ(results["first"], ok("1.0.0"));
  EXPECT_EQ(results["second"], ok("1.0.0"));
  // The policy did block the scheme: the answers came by the channel.
  ASSERT_FALSE(results["blocked"].empty()) << results;
  EXPECT_THAT(results["blocked"][0].get<std::string>(), StartsWith("ipc:"));
}

TEST_F(AppBridgeTest, SinglePressOnADragRegionIsRefusedAndTheWindowStays) {
  start(pages("drag"));
  json ready = report("ready");
  if (!ready["windowGroup"].get<bool>()) GTEST_SKIP() << "needs the window group";
  WindowGeometry before = wait_for_size(1200, 800);
  tool("xdotool", {"mousemove", "--sync", std::to_string(before.x + 300), std::to_string(before.y + 200)});
  // Press, then carry the pointer away before letting go: a window that had
  // started a move would follow it.
  tool("xdotool", {"mousedown", "1"});
  EXPECT_EQ(report("press"), 1);
  EXPECT_EQ(report("rejection"), "Command plugin:window|start_dragging not allowed by ACL");
  tool("xdotool", {"mousemove", "--sync", std::to_string(before.x + 500), std::to_string(before.y + 400)});
  tool("xdotool", {"mouseup", "1"});
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(geometry(), before);
}

}  // namespace
