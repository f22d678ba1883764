/*
 * Starts weston on its headless backend with XDG_RUNTIME_DIR set to a scratch folder of its own,
 * and waits until its socket file appears there. Clients reach it through environment(), which
 * names the same folder and socket. last_request scans a WAYLAND_DEBUG log backwards for a named
 * request and parses its whole-number arguments.
 */
#include "velmora/test_support/webview/wayland_compositor.hpp"

#include <signal.h>
#include <sys/stat.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "velmora/test_support/webview/wait_limit.hpp"

namespace velmora::test_support::webview {
namespace {

using namespace std::chrono_literals;

// A fixed socket name is enough because each compositor has its own runtime folder.
constexpr const char* socket_name = "wayland-test";

}  // namespace

WaylandCompositor::WaylandCompositor() {
  // A runtime folder must be its owner's alone.
  ::chmod(runtime_folder_.path().c_str(), 0700);
  server_ = std::make_unique<BackgroundProcess>(
      "weston",
      std::vector<std::string>{"--backend=headless-backend.so", "--width=1920", "--height=1080",
                               std::string("--socket=") + socket_name, "--idle-time=0", "--no-config"},
      std::vector<std::pair<std::string, std::string>>{{"XDG_RUNTIME_DIR", runtime_folder_.path().string()}});
  // The socket appears once the compositor takes clients.
  const auto deadline = std::chrono::steady_clock::now() + wait_limit;
  while (!std::filesystem::exists(runtime_folder_.path() / socket_name)) {
    // A compositor that exits before creating its socket fails at once instead of using up the
    // whole wait limit.
    if (server_->wait(0ms) || std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("weston did not start: " + server_->standard_error());
    std::this_thread::sleep_for(50ms);
  }
}

std::vector<std::pair<std::string, std::string>> WaylandCompositor::environment() const {
  // DISPLAY is given empty so that the inherited value is replaced rather than passed on.
  return {
      {"XDG_RUNTIME_DIR", runtime_folder_.path().string()},
      {"WAYLAND_DISPLAY", socket_name},
      {"GDK_BACKEND", "wayland"},
      {"DISPLAY", ""},
      // Tests only: the web process sandbox cannot run as root.
      {"WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1"},
      {"WEBKIT_DISABLE_COMPOSITING_MODE", "1"},
      {"LIBGL_ALWAYS_SOFTWARE", "1"},
      {"NO_AT_BRIDGE", "1"},
  };
}

void WaylandCompositor::kill() {
  ::kill(server_->pid(), SIGKILL);
  // Waiting reaps the killed compositor, so the destructor of server_ finds a status and sends no
  // more signals.
  server_->wait(wait_limit);
}

// " -> xdg_toplevel@17.set_min_size(960, 677)": the client's request on
// object 17, an xdg_toplevel. Read from the end: the log is long.
std::optional<std::vector<int>> last_request(const std::string& log, const std::string& request) {
  const auto dot = request.find('.');
  const std::string object = " -> " + request.substr(0, dot) + "@";
  const std::string call = "." + request.substr(dot + 1) + "(";
  // "xdg_toplevel.set_min_size" gives the object marker " -> xdg_toplevel@" and the call
  // ".set_min_size(". Each search resumes one character before the last hit, and a hit at 0 ends
  // the loop so that at - 1 cannot wrap around.
  for (auto at = log.rfind(call); at != std::string::npos; at = at == 0 ? std::string::npos : log.rfind(call, at - 1)) {
    auto id = at;
    while (id > 0 && std::isdigit(static_cast<unsigned char>(log[id - 1]))) --id;
    // The digits just before the call are the object id. A hit with no id, or one not preceded by
    // the marker, belongs to another interface, so the search goes on backwards.
    if (id == at || id < object.size() || log.compare(id - object.size(), object.size(), object) != 0) continue;
    const auto end = log.find(')', at);
    if (end == std::string::npos) continue;  // a line still being written
    std::vector<int> arguments;
    std::istringstream numbers(log.substr(at + call.size(), end - at - call.size()));
    // stoi skips leading spaces, so "960, 677" gives {960, 677}. Empty parentheses give an empty
    // vector, and a non-numeric argument throws.
    for (std::string number; std::getline(numbers, number, ',');) arguments.push_back(std::stoi(number));
    return arguments;
  }
  return std::nullopt;
}

}  // namespace velmora::test_support::webview
