#include "velmora/test_support/webview/virtual_display.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace velmora::test_support::webview {
namespace {

using namespace std::chrono_literals;

std::string_view first_line(std::string_view text) { return text.substr(0, text.find('\n')); }

}  // namespace

VirtualDisplay::VirtualDisplay() {
  // Xvfb tries display numbers from 0 up and keeps the first whose listening
  // socket it can bind: the bind is the claim, so servers starting together
  // never share a number. It writes the number to fd 1, the background
  // process's output file, once it accepts clients.
  server_ = std::make_unique<BackgroundProcess>(
      "Xvfb",
      std::vector<std::string>{"-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"});
  if (!server_->wait_for_output("\n", wait_limit))
    throw std::runtime_error("Xvfb did not start: " + server_->standard_error());
  const std::string output = server_->standard_output();
  name_ = ":";
  name_ += first_line(output);

  // The manager names itself on the root window once it manages the screen.
  window_manager_ = start("openbox", {"--sm-disable"});
  auto deadline = std::chrono::steady_clock::now() + wait_limit;
  while (run_tool("wmctrl", {"-m"}).exit_code != 0) {
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("the window manager did not start: " + window_manager_->standard_error());
    std::this_thread::sleep_for(50ms);
  }
}

std::vector<std::pair<std::string, std::string>> VirtualDisplay::environment() const {
  return {
      {"DISPLAY", name_},
      // Tests only: the web process sandbox cannot run as root.
      {"WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1"},
      {"WEBKIT_DISABLE_COMPOSITING_MODE", "1"},
      {"LIBGL_ALWAYS_SOFTWARE", "1"},
      {"GDK_BACKEND", "x11"},
      {"NO_AT_BRIDGE", "1"},
  };
}

process::ChildProcessResult VirtualDisplay::run_tool(const std::string& program, std::vector<std::string> arguments,
                                                     std::chrono::milliseconds timeout) const {
  process::ChildProcessRequest request;
  request.program = program.starts_with('/') ? program : "/usr/bin/" + program;
  request.arguments = std::move(arguments);
  request.environment = environment();
  request.timeout = timeout;
  return process::run_child_process(request);
}

std::unique_ptr<BackgroundProcess> VirtualDisplay::start(const std::string& program,
                                                         std::vector<std::string> arguments) const {
  return std::make_unique<BackgroundProcess>(program, std::move(arguments), environment());
}

void VirtualDisplay::kill_server() {
  ::kill(server_->pid(), SIGKILL);
  server_->wait(wait_limit);
}

std::string find_window_of(const VirtualDisplay& display, int pid) {
  auto deadline = std::chrono::steady_clock::now() + wait_limit;
  while (std::chrono::steady_clock::now() < deadline) {
    auto found = display.run_tool("xdotool", {"search", "--onlyvisible", "--pid", std::to_string(pid)});
    std::string id(first_line(found.standard_output));
    if (found.exit_code == 0 && !id.empty()) return id;
    std::this_thread::sleep_for(100ms);
  }
  return {};
}

}  // namespace velmora::test_support::webview
