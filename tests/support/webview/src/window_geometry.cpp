/*
 * Reads a window's absolute position and inner size from xwininfo's text output, and polls it
 * every 100 ms until it reaches a wanted size.
 */
#include "velmora/test_support/webview/window_geometry.hpp"

#include <chrono>
#include <regex>
#include <thread>

#include "velmora/test_support/webview/wait_limit.hpp"

namespace velmora::test_support::webview {

using namespace std::chrono_literals;

WindowGeometry window_geometry(const VirtualDisplay& display, const std::string& window) {
  const std::string info = display.run_tool("xwininfo", {"-id", window}).standard_output;
  auto number = [&](const char* field) {
    std::smatch m;
    // "Width:  1200" gives 1200. A missing field, as when xwininfo fails, gives -1.
    const std::regex pattern(std::string(field) + R"(:\s+(-?\d+))");
    return std::regex_search(info, m, pattern) ? std::stoi(m[1]) : -1;
  };
  return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height")};
}

WindowGeometry wait_for_window_size(const VirtualDisplay& display, const std::string& window, int width, int height) {
  WindowGeometry g = window_geometry(display, window);
  // The last geometry read is returned whether it matched or not, so the caller compares it.
  for (auto deadline = std::chrono::steady_clock::now() + wait_limit;
       (g.width != width || g.height != height) && std::chrono::steady_clock::now() < deadline;
       g = window_geometry(display, window))
    std::this_thread::sleep_for(100ms);
  return g;
}

}  // namespace velmora::test_support::webview
