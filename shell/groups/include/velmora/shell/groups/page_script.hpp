#pragma once
// A script a group adds to every page at document start.

#include <string>
#include <string_view>

namespace velmora::shell::groups {

struct PageScript {
  std::string text;
  bool main_frame_only = true;
};

// Each group's script runs in its own function scope so that its names do
// not leak into the page or into another group's script.
std::string wrap_page_script(std::string_view script);

}  // namespace velmora::shell::groups
