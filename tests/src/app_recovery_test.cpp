// The ways back from a page that is down, as a user meets them in the real
// program: a web process that ends, a front end that is down when the
// window opens, the reload keys; and a display that goes away.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "test_pages.hpp"
#include "velmora/test_support/loopback_app/loopback_app.hpp"
#include "velmora/test_support/process/process_tree.hpp"
#include "velmora/test_support/webview/wayland_compositor.hpp"

namespace {

using namespace std::chrono_literals;
using namespace velmora::test_support::loopback_app;
using namespace velmora::test_support::webview;
using nlohmann::json;
using ::testing::ContainsRegex;

constexpr const char* gave_up =
    "the web process of web view `main` ended 4 times within 60 seconds: the page stays down until it is reloaded (F5)";

class AppRecoveryTest : public LoopbackAppTest {
 protected:
  // Kills every web process of the program, as a crash or the memory
  // killer would.
  void kill_web_processes() {
    const auto found = velmora::test_support::process::descendants_named(program_->pid(), "WebKitWebProcess");
    ASSERT_FALSE(found.empty()) << "no web process below " << program_->pid();
    for (int pid : found) ::kill(pid, SIGKILL);
  }

  void press(const std::string& keys) {
    tool("xdotool", {"windowactivate", "--sync", window_});
    tool("xdotool", {"key", keys});
  }

  // Report "live" number `n`: the nth document of the page, alive and
  // answered by the host.
  json live(std::size_t n) {
    json document = nth_report("live", n);
    EXPECT_EQ(document["answer"], ok("1.0.0")) << "document " << n;
    return document;
  }

  // Waits until `text` is a line of the program's standard error; false if
  // the program ends first or the wait limit passes.
  bool wait_for_error_line(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + wait_limit;
    while (program_->standard_error().find(text + "\n") == std::string::npos) {
      if (program_->wait(0ms) || std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(50ms);
    }
    return true;
  }
};

TEST_F(AppRecoveryTest, ALostWebProcessComesBackWithANewLiveDocument) {
  start(pages("recovery"));
  const json first = live(0);
  EXPECT_EQ(first["loaded"], "navigate");
  kill_web_processes();
  // A new web process keeps no navigation of the last one: its load is a
  // navigation of its own.
  const json second = live(1);
  EXPECT_NE(second["document"], first["document"]);
  EXPECT_FALSE(program_->wait(0ms)) << program_->standard_error();
}

// Each web process is killed as soon as its page is live; past the limit
// the page stays down, with a line that says so, until F5.
TEST_F(AppRecoveryTest, AWebProcessThatKeepsEndingStaysDownUntilAReload) {
  start(pages("recovery"));
  std::size_t documents = 1;
  live(0);
  for (int round = 0; round < 4; ++round) {
    kill_web_processes();
    if (round < 3) live(documents++);
  }
  ASSERT_TRUE(wait_for_error_line(gave_up)) << program_->standard_error();
  EXPECT_FALSE(front_end_->wait_for_nth_report("live", documents, 0ms)) << "a document past the limit";
  press("F5");
  live(documents);
}

TEST_F(AppRecoveryTest, F5AndCtrlRReloadThePage) {
  start(pages("recovery"));
  live(0);
  std::size_t n = 1;
  for (const char* keys : {"F5", "ctrl+r", "F5"}) {
    press(keys);
    EXPECT_EQ(live(n++)["loaded"], "reload") << keys;
  }
}

// A front end that is down when the program starts: the first connection to
// its port is reset at once, unanswered, as a server that is going down
// would; the page server comes up on the port only after that.
TEST_F(AppRecoveryTest, AFrontEndDownAtStartIsShownOnceItIsUp) {
  // Not handed on to the program it starts.
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int port = ntohs(address.sin_port);
  launch("http://127.0.0.1:" + std::to_string(port) + "/", display_.environment());
  pollfd waiting{.fd = listener, .events = POLLIN, .revents = 0};
  const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(wait_limit);
  ASSERT_EQ(::poll(&waiting, 1, static_cast<int>(limit.count())), 1) << program_->standard_error();
  // Reset rather than closed, so that no trace of it keeps the port from the
  // page server.
  const int connection = ::accept(listener, nullptr, nullptr);
  const linger reset{.l_onoff = 1, .l_linger = 0};
  ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  ::close(connection);
  ::close(listener);
  front_end_ = std::make_unique<PageServer>(pages("recovery"), port);
  // Shown by a load again, which no one but the shell asked for.
  EXPECT_EQ(live(0)["loaded"], "reload");
}

TEST_F(AppRecoveryTest, ALostDisplayEndsTheProgramWith101AndItsLine) {
  start(pages("recovery"));
  live(0);
  display_.kill_server();
  EXPECT_EQ(program_->wait(wait_limit), 101) << program_->standard_error();
  EXPECT_THAT(program_->standard_error(),
              ContainsRegex("thread 'main' stopped at shell/gtk/src/display_loss.cpp:[0-9:]+\nlost the connection to "
                            "the X display " +
                            display_.name() + "\n"));
}

TEST_F(AppRecoveryTest, ALostWaylandCompositorEndsTheProgramWith101AndItsLine) {
  WaylandCompositor compositor;
  front_end_ = std::make_unique<PageServer>(pages("recovery"));
  launch(front_end_->url(""), compositor.environment());
  live(0);
  compositor.kill();
  EXPECT_EQ(program_->wait(wait_limit), 101) << program_->standard_error();
  EXPECT_THAT(program_->standard_error(),
              ContainsRegex("thread 'main' stopped at shell/gtk/src/display_loss.cpp:[0-9:]+\nlost the connection to "
                            "the Wayland display wayland-test\n"));
}

}  // namespace
