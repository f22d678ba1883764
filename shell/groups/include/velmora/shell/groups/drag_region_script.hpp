#pragma once

#include <string>

namespace velmora::shell::groups {

// Marked elements (data-casement-drag-region) move the window on a primary
// press and toggle maximization on a double press.
std::string drag_region_script();

}  // namespace velmora::shell::groups
