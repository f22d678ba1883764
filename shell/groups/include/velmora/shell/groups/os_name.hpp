#pragma once
// The name the page scripts are given for the operating system.

#include <string_view>

namespace velmora::shell::groups {

std::string_view running_os_name();

}  // namespace velmora::shell::groups
