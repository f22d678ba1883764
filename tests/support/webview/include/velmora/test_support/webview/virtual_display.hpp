#pragma once
// An X server of the test's own (Xvfb, 1920x1080x24, on a free display
// number the server picks itself, so that tests and whole runs side by side
// never meet) with a window manager, which enforces size limits and turns
// close requests into delete events.

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "velmora/test_support/process/child_process.hpp"
#include "velmora/test_support/webview/background_process.hpp"
#include "velmora/test_support/webview/wait_limit.hpp"

namespace velmora::test_support::webview {

class VirtualDisplay {
 public:
  VirtualDisplay();

  const std::string& name() const { return name_; }  // ":N"

  // DISPLAY and the web-view settings a test run needs (as root, in a
  // display without a GPU).
  std::vector<std::pair<std::string, std::string>> environment() const;

  // Runs an X tool (xdotool, xprop, ...) on this display to its end.
  process::ChildProcessResult run_tool(const std::string& program, std::vector<std::string> arguments,
                                       std::chrono::milliseconds timeout = wait_limit) const;

  // Starts a program on this display in the background.
  std::unique_ptr<BackgroundProcess> start(const std::string& program, std::vector<std::string> arguments) const;

  // Kills the X server, as a display that goes away under its clients.
  void kill_server();

 private:
  std::unique_ptr<BackgroundProcess> server_;
  std::unique_ptr<BackgroundProcess> window_manager_;
  std::string name_;
};

// The first visible top-level window of process `pid`; empty after the wait
// limit.
std::string find_window_of(const VirtualDisplay& display, int pid);

}  // namespace velmora::test_support::webview
