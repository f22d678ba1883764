/*
 * Reads screen colors with ImageMagick tools run on the display: import grabs the root window into
 * a file, and convert crops one pixel and prints it as text.
 */
#include "velmora/test_support/webview/screen.hpp"

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "velmora/test_support/webview/wait_limit.hpp"

namespace velmora::test_support::webview {

Rgb pixel_at(const VirtualDisplay& display, const std::filesystem::path& shot, int x, int y) {
  const process::ChildProcessResult text = display.run_tool(
      "convert", {shot.string(), "-crop", "1x1+" + std::to_string(x) + "+" + std::to_string(y), "txt:-"});
  // "0,0: (46,139,87)  #2E8B57  srgb(46,139,87)"
  std::smatch m;
  // The first parenthesized triple in convert's output is taken. No match, as with a failed
  // convert and empty output, gives -1s.
  if (!std::regex_search(text.standard_output, m, std::regex(R"(\((\d+),(\d+),(\d+))"))) return {-1, -1, -1};
  return {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
}

bool wait_for_screen(const VirtualDisplay& display, const std::filesystem::path& shot,
                     const std::function<bool(const std::filesystem::path&)>& seen) {
  const auto deadline = std::chrono::steady_clock::now() + wait_limit;
  for (;;) {
    // A failed capture is not passed to seen; it is retried after 100 ms, just like a rejected
    // one.
    if (display.run_tool("import", {"-window", "root", shot.string()}).exit_code == 0 && seen(shot)) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace velmora::test_support::webview
