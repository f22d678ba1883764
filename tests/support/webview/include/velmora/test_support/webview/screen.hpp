#pragma once
// What the screen of a virtual display shows: screenshots of the whole
// screen, kept for a person to look at, and the colors of their pixels.

#include <filesystem>
#include <functional>
#include <ostream>

#include "velmora/test_support/webview/virtual_display.hpp"

namespace velmora::test_support::webview {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
  }
};

// The color at screen point (x, y) of the screenshot `shot`; -1s when it
// cannot be read.
Rgb pixel_at(const VirtualDisplay& display, const std::filesystem::path& shot, int x, int y);

// Takes screenshots into `shot` until `seen` accepts one, or the wait limit
// has passed; whether one was accepted. What the screen shows follows a
// change with a delay of its own, so a test looks until it sees it.
bool wait_for_screen(const VirtualDisplay& display, const std::filesystem::path& shot,
                     const std::function<bool(const std::filesystem::path&)>& seen);

}  // namespace velmora::test_support::webview
