// The page bridge of the real program as the front end and a hostile page
// meet it: calls made through the shell's own page scripts, from the
// front-end page, from a page of another origin, with the scheme blocked, by
// frames and workers holding the bridge's secrets, and from a drag region.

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
  start(pages_with(pages("bridge"), {{"secrets.js", secrets_script()}}));
  json results = report("results");
  EXPECT_EQ(results["origin"], "http://127.0.0.1:" + std::to_string(front_end_->port()));
  expect_the_shells_answers(results);
  // The 58,000-deep text is refused, and the program goes on.
  EXPECT_EQ(results["deep"], "500 request body is nested too deeply");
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
  // The policy did block the scheme: the answers came by the channel, the
  // same as by the scheme.
  ASSERT_FALSE(results["blocked"].empty()) << results;
  EXPECT_THAT(results["blocked"][0].get<std::string>(), StartsWith("ipc:"));
  expect_the_shells_answers(results);
  // The calls and their replies passed nothing the page could see.
  EXPECT_EQ(results["seen"], json::array());
}

// The window's peak memory, as the kernel counts it.
std::size_t peak_kib(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return std::stoul(line.substr(6));
  return 0;
}

// A frame of another origin that holds the invoke key and the body guard
// finds no message channel, cannot reach the window's document, is refused
// the scheme, and cannot make the host hold the large bodies it floods it
// with.
TEST_F(AppBridgeTest, FrameOfAnotherOriginHoldingTheSecretsReachesNothing) {
  PageServer remote(pages("csp"));
  const auto front =
      pages_with(pages("csp"), {{"secrets.js", secrets_script()},
                                {"intruder.js", "const intruderAddress = \"" + remote.url("intruder.html") + "\";\n"}});
  start(front);
  const WindowGeometry before = wait_for_size(1200, 800);
  ASSERT_EQ(report("loaded"), true);
  const std::size_t idle = peak_kib(program_->pid());
  std::ofstream(front / "go.txt") << "go";
  json results = report("results");
  const json& met = results["intrusion"];
  EXPECT_EQ(met["handlers"], json::array()) << met;
  EXPECT_EQ(met["parentDocument"], "SecurityError") << met;
  // No frame's request reaches the bridge's scheme.
  EXPECT_EQ(met["scheme"], "TypeError: Load failed") << met;
  EXPECT_EQ(met["flooded"], true) << met;
  const std::size_t flooded = peak_kib(program_->pid());
  EXPECT_LE(flooded, idle * 3 / 2) << "idle " << idle << " KiB, after the flood " << flooded << " KiB";
  // The window's own calls, all by the message channel, still get every answer.
  expect_the_shells_answers(results);
  EXPECT_EQ(results["maximized"], ok(false));
  EXPECT_EQ(geometry(), before);
  EXPECT_FALSE(program_->wait(0ms)) << program_->standard_error();
}

// Where a request of the page's own comes from.
struct BodyContext {
  std::string name;
  const nlohmann::json& tables;
  bool frame;    // a frame's document or worker: the scheme is out of its reach
  bool granted;  // of the front end's own origin
};

// What a request of the page's own gets from the bridge's scheme. Only the
// bridge's own calls carry the body guard: a page's request, even one that
// holds the invoke key, never has its body read; the channel fetch, which
// takes its id from a header, never reads one at all, guard or none; a
// request of a page of another origin is refused by its head; and no frame
// reaches the scheme at all. A fetch cannot send a stream to it, and a body
// that reads as text first is sent as that text.
std::string expected_answer(const std::string& row, const BodyContext& c) {
  if (row.find(" stream ") != std::string::npos && !row.starts_with("shifting ")) return "refused NotSupportedError";
  // A fresh blank frame's fetch is a frame's too.
  if (c.frame || row.starts_with("blank_frame ") || row.ends_with(" without key")) return "no answer";
  if (!row.ends_with(" to a reading command")) return "200 error \"data not found\"";
  return c.granted ? "500 null request body was not sent through the page's bridge script"
                   : "200 error \"Command plugin:app|version not allowed by ACL\"";
}

// Each body kind, sent each way from each kind of document and worker, to
// the bridge's scheme and to the page's own server, by pages that make the
// base address the bridge's and hold the bridge's secrets: the program keeps
// running through all of them, and no request to a page's server carries a
// header of the bridge's.
TEST_F(AppBridgeTest, NoRequestBodyEndsTheProgramAndNoPageRequestIsMarked) {
  PageServer remote(scratch());
  start(pages_with(pages("bodies"), {{"addresses.js", "const remoteAddress = \"" + remote.url("bodies/") + "\";\n"},
                                     {"secrets.js", secrets_script()}}));
  const json front = report("front");
  const json far = report("remote", &remote);
  EXPECT_EQ(report("back"), ok("1.0.0"));
  EXPECT_FALSE(program_->wait(0ms)) << program_->standard_error();

  for (const BodyContext& c :
       {BodyContext{"front", front, false, true}, BodyContext{"front worker", front["worker"], false, true},
        BodyContext{"front frame", front["frame"], true, false},
        BodyContext{"front frame worker", front["frame"]["worker"], true, false},
        BodyContext{"same-origin frame", front["sameOriginFrame"], true, true},
        BodyContext{"same-origin frame worker", front["sameOriginFrame"]["worker"], true, true},
        BodyContext{"remote", far, false, false}, BodyContext{"remote worker", far["worker"], false, false}}) {
    const json& table = c.tables["table"];
    ASSERT_TRUE(table.is_object() && !table.empty()) << c.name << ": " << c.tables;
    for (const auto& [row, answer] : table.items()) EXPECT_EQ(answer, expected_answer(row, c)) << c.name << ": " << row;
    ASSERT_TRUE(c.tables["own"].is_object() && !c.tables["own"].empty()) << c.name << ": " << c.tables;
  }
  EXPECT_EQ(front_end_->casement_headers_seen(), std::vector<std::string>{});
  EXPECT_EQ(remote.casement_headers_seen(), std::vector<std::string>{});
  // A page's hooks see none of what marks the bridge's own calls, nor do
  // they break them, bytes or JSON.
  EXPECT_EQ(front["hooked"]["seen"], json::array()) << front["hooked"];
  EXPECT_EQ(front["hooked"]["answers"],
            json::array({ok("1.0.0"),
                         error("image.from_bytes: decoding images from encoded bytes needs image-format "
                               "support, which this build does not have"),
                         error("data not found")}));
}

// A payload reaches its listener as the page wrote it, its members in their
// order, by either road, inline, through the channel queue and read by the
// host's other reader for a number past 64 bits; an own "__proto__" member
// stays one, and a repeated one is read as JSON reads it; an empty command
// is answered on both roads; and the message road outlives document.open().
TEST_F(AppBridgeTest, PayloadsReachListenersAsThePageWroteThem) {
  start(pages_with(pages("payloads"), {{"secrets.js", secrets_script()}}));
  const auto plain = [](json keys, bool own_proto) {
    return json({{"keys", std::move(keys)}, {"ownProto", own_proto}, {"plainPrototype", true}, {"polluted", nullptr}});
  };
  const json expected = {
      {"inline", plain({"tag", "b", "a"}, false)},
      {"queued", plain({"tag", "b", "a", "pad"}, false)},
      {"wide", {{"keys", {"tag", "b", "a", "wide"}}, {"wide", 18446744073709551616.0}}},
      {"ownProto", plain({"__proto__", "b"}, true)},
      {"queuedOwnProto", plain({"__proto__", "pad"}, true)},
      {"empty", error("Command  not found")},
  };
  for (const char* road : {"scheme", "message"}) {
    const json results = report(road);
    for (const auto& [name, value] : expected.items()) EXPECT_EQ(results[name], value) << road << ": " << name;
    if (std::string(road) == "scheme") {
      EXPECT_EQ(results["repeatedProto"], json({{"keys", {"__proto__", "c"}}, {"proto", {{"b", 2}}}}));
    }
  }
}

TEST_F(AppBridgeTest, SinglePressOnADragRegionIsRefusedQuietlyAndTheWindowStays) {
  start(pages("drag"));
  json ready = report("ready");
  if (!ready["windowGroup"].get<bool>()) GTEST_SKIP() << "needs the window group";
  WindowGeometry before = wait_for_size(1200, 800);
  tool("xdotool", {"mousemove", "--sync", std::to_string(before.x + 300), std::to_string(before.y + 200)});
  // Press, then carry the pointer away before letting go: a window that had
  // started a move would follow it.
  tool("xdotool", {"mousedown", "1"});
  EXPECT_EQ(report("press"), 1);
  // The drag script's refused call leaves nothing unhandled in the page.
  EXPECT_EQ(report("after-press"), json::array());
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
