#pragma once
// A script a group adds to every page at document start, whole (see
// velmora/shell/bridge/script_call.hpp): its names stay in its own function.

#include <string>
#include <string_view>

namespace velmora::shell::groups {

struct PageScript {
  std::string text;
  bool main_frame_only = true;
};

}  // namespace velmora::shell::groups
