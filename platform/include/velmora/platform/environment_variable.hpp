#pragma once

#include <expected>
#include <string_view>

#include "velmora/platform/os_error.hpp"

namespace velmora::platform {

// Sets a variable of this process's environment for the rest of its life.
// A name that is empty or holds '=' or NUL, and a value that holds NUL, are
// refused with an InvalidInput error rather than cut short.
std::expected<void, OsError> set_environment_variable(std::string_view name, std::string_view value);

}  // namespace velmora::platform
