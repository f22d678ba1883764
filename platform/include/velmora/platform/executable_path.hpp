#pragma once

#include <expected>
#include <filesystem>

#include "velmora/platform/os_error.hpp"

namespace velmora::platform {

// The running executable's absolute path with every link resolved. Found on
// the first call and kept for the process, whether path or error.
const std::expected<std::filesystem::path, OsError>& executable_path();

}  // namespace velmora::platform
