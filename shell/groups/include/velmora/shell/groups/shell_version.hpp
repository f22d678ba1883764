#pragma once

#include <string_view>

namespace velmora::shell::groups {

// The window shell's own version text.
std::string_view casement_version();

}  // namespace velmora::shell::groups
