#pragma once
// Where a window is on a virtual display and how large its inside is, as the
// X server tells it.

#include <ostream>
#include <string>

#include "velmora/test_support/webview/virtual_display.hpp"

namespace velmora::test_support::webview {

// A field the server did not give is -1.
struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowGeometry&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const WindowGeometry& g) {
    return out << g.width << "x" << g.height << "+" << g.x << "+" << g.y;
  }
};

WindowGeometry window_geometry(const VirtualDisplay& display, const std::string& window);

// The geometry once its size is `width`x`height`, or the last seen after the
// wait limit: a window manager settles a size in steps.
WindowGeometry wait_for_window_size(const VirtualDisplay& display, const std::string& window, int width, int height);

}  // namespace velmora::test_support::webview
