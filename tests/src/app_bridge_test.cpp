// The page bridge of the real program as the front end meets it: calls made
// through the shell's own page scripts, from the front-end page, from a
// page of another origin, with the scheme blocked, and from a drag region.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "test_pages.hpp"
#include "velmora/shell/groups/shell_version.hpp"
#include "velmora/test_support/loopback_app/loopback_app.hpp"

namespace {

using namespace std::chrono_literals;
using namespace velmora::test_support::loopback_app;
using namespace velmora::test_support::webview;
using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class AppBridgeTest : public LoopbackAppTest {};

// What the front end's own calls get, by either road.
void expect_the_shells_answers(const json& results) {
  const json expected = {
      {"version", ok("1.0.0")},
      {"name", ok("Velmora")},
      {"shell_version", ok(std::string(velmora::shell::groups::casement_version()))},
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
      // Sent as its bytes; the group cannot decode them.
      {"blob_argument", error("image.from_bytes: decoding images from encoded bytes needs image-format "
                              "support, which this build does not have")},
      {"image_rgba", ok({{"bytes", {255, 0, 128, 255, 1, 2, 3, 4}}})},
  };
  for (const auto& [name, answer] : expected.items()) EXPECT_EQ(results["calls"][name], answer) << name;
  EXPECT_EQ(results["path"], json({{"sep", "/"}, {"delimiter", ":"}}));
}

TEST_F(AppBridgeTest, FrontEndCallsGetTheAnswersOfTheShell) {
  start(pages("bridge"));
  json results = report("results");
  EXPECT_EQ(results["origin"], "http://127.0.0.1:" + std::to_string(front_end_->port()));
  expect_the_shells_answers(results);
  // The 58,000-deep text, refused alike by both roads, and the program goes on.
  const std::string too_deep = "500 request body is nested too deeply";
  EXPECT_EQ(results["deep"], json({{"scheme", too_deep}, {"channel", too_deep}}));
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
  for (const char* name : {"version", "name", "shell_version", "identifier", "bundle_type", "supports_multiple_windows",
                           "tray", "register_listener", "app_hide"}) {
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
  // Answered with the shell's world closed to it: by the page world's channel.
  EXPECT_EQ(results["second"], ok("1.0.0"));
  EXPECT_EQ(results["direct"], json({{"anotherSession", "\"Velmora\""},
                                     {"givenAgain", ok("1.0.0")},
                                     {"straightOnAgain", ok("1.0.0")}}));
  // The policy did block the scheme: the answers came by the channel, the
  // same as by the scheme.
  ASSERT_FALSE(results["blocked"].empty()) << results;
  EXPECT_THAT(results["blocked"][0].get<std::string>(), StartsWith("ipc:"));
  expect_the_shells_answers(results);
}

TEST_F(AppBridgeTest, FrameOfAnotherOriginHoldingTheKeyReachesNothing) {
  PageServer remote(pages("csp"));
  start(pages_with(pages("csp"), "intruder.js", "const intruderAddress = \"" + remote.url("intruder.html") + "\";\n"));
  const WindowGeometry before = wait_for_size(1200, 800);
  json results = report("results");
  const json& met = results["intrusion"];
  // No message channel in the frame, no way onto the window's document, and
  // the scheme sees the frame's own origin.
  EXPECT_EQ(met["handler"], "absent") << met;
  EXPECT_EQ(met["direct"], json({{"answer", ""}})) << met;
  EXPECT_EQ(met["parentDocument"], "SecurityError") << met;
  EXPECT_EQ(met["scheme"], json({{"status", "error"},
                                 {"value", "Command plugin:window|internal_toggle_maximize not allowed by ACL"}}));
  // The window's own calls, all by the message channel, still get every answer.
  expect_the_shells_answers(results);
  EXPECT_EQ(results["maximized"], ok(false));
  EXPECT_EQ(geometry(), before);
}

// A document's session dies with it: a page that learned it, or a frame
// the page handed it to, reaches nothing through it once the window shows
// another document.
TEST_F(AppBridgeTest, SessionOfADocumentGoneIsAnsweredNoMore) {
  start(pages("session"));
  json results = report("results");
  EXPECT_EQ(results["before"], json({{"first", ok("1.0.0")}, {"own", "1.0.0"}})) << results;
  EXPECT_EQ(results["after"], "") << results;
}

// The channel's answer for the key and none for a wrong key. A worker's
// fetch cannot send a stream at all, and no page script marks what a worker
// sends, so its body is never read; a document's FormData holding a Blob
// WebKit cannot read into bytes, so it is not sent.
std::string expected_answer(const std::string& row, bool worker) {
  const bool keyed = row.ends_with(" with key");
  if (worker && row.find(" stream ") != std::string::npos) return "refused NotSupportedError";
  // A shifting body is sent as the text it first reads as.
  if (!worker && row.find(" form_blob ") != std::string::npos && !row.starts_with("xhr ") &&
      !row.starts_with("shifting "))
    return "refused InvalidStateError";
  if (!keyed) return "no answer";
  return worker ? "500 null request body was not sent through the page's bridge script"
                : "200 error \"data not found\"";
}

struct BodyContext {
  const char* report;
  const char* part;
  bool worker;
};

// Each body kind, sent each way from each context, with the key and with a
// wrong one: the program keeps running through all of them.
TEST_F(AppBridgeTest, NoRequestBodyEndsTheProgram) {
  PageServer remote(scratch());
  start(pages_with(pages("bodies"), "addresses.js", "const remoteAddress = \"" + remote.url("bodies/") + "\";\n"));
  const json front = report("front");
  const json far = report("remote", &remote);
  EXPECT_EQ(report("back"), ok("1.0.0"));
  EXPECT_FALSE(program_->wait(0ms)) << program_->standard_error();

  for (const BodyContext& c :
       {BodyContext{"front", "top", false}, BodyContext{"front", "worker", true}, BodyContext{"front", "frame", false},
        BodyContext{"remote", "top", false}, BodyContext{"remote", "worker", true}}) {
    const json& table = (std::string(c.report) == "front" ? front : far)[c.part];
    const std::string where = std::string(c.report) + " " + c.part;
    ASSERT_TRUE(table.is_object()) << where << ": " << table;
    for (const char* row : {"fetch string with key", "fetch blob with key", "request file with key",
                            "fetch blob without key", "request form_blob without key"})
      EXPECT_TRUE(table.contains(row)) << where << ": " << row;
    if (!c.worker) {
      for (const char* row : {"xhr form_blob with key", "blank_frame blob with key", "shifting blob with key"})
        EXPECT_TRUE(table.contains(row)) << where << ": " << row;
    }
    for (const auto& [row, answer] : table.items())
      EXPECT_EQ(answer, expected_answer(row, c.worker)) << where << ": " << row;
  }
  // A page's hooks see none of what marks the page scripts' requests.
  EXPECT_EQ(front["hooked"]["seen"], json::array()) << front["hooked"];
  // Nor do they break the bridge's own calls, bytes or JSON.
  EXPECT_EQ(front["hooked"]["answers"],
            json::array({"200 error \"data not found\"", "200 error \"data not found\"", ok("1.0.0"),
                         error("image.from_bytes: decoding images from encoded bytes needs image-format "
                               "support, which this build does not have")}));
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
  // A move is the window manager's, and it handles the pointer's motion
  // before any later request: once it has carried out one, a window that
  // was moving would have followed the pointer already.
  tool("wmctrl", {"-i", "-r", window_, "-b", "add,above"});
  std::string state;
  for (auto deadline = std::chrono::steady_clock::now() + wait_limit;
       (state = tool("xprop", {"-id", window_, "_NET_WM_STATE"})).find("_NET_WM_STATE_ABOVE") == std::string::npos &&
       std::chrono::steady_clock::now() < deadline;)
    std::this_thread::sleep_for(100ms);
  EXPECT_THAT(state, HasSubstr("_NET_WM_STATE_ABOVE"));
  EXPECT_EQ(geometry(), before);
}

}  // namespace
