/*
 * Names the platform at compile time; anything that is neither Windows nor Apple counts as
 * "linux".
 */
#include "velmora/shell/groups/os_name.hpp"

namespace velmora::shell::groups {

std::string_view running_os_name() {
#if defined(_WIN32)
  return "windows";
#elif defined(__APPLE__)
  return "macos";
#else
  return "linux";
#endif
}

}  // namespace velmora::shell::groups
