#pragma once

#include <string>
#include <string_view>

namespace velmora::shell::groups {

// Defines __CASEMENT_INTERNALS__.plugins.path with the separator and the
// list delimiter of the named operating system ("windows" or another).
std::string path_page_script(std::string_view os_name);

}  // namespace velmora::shell::groups
