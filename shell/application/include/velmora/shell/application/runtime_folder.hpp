#pragma once
// Where a fixed web-view runtime lives: the configured folder joined onto the
// folder of the running executable.

#include <filesystem>
#include <optional>

namespace velmora::shell::application {

inline constexpr const char* fixed_runtime_variable = "WEBVIEW2_BROWSER_EXECUTABLE_FOLDER";

// An absolute configured path replaces the folder; any other is appended
// below it. "." components are dropped and each ".." removes the name before
// it, never the root. Nothing without an executable path or a parent folder.
std::optional<std::filesystem::path> fixed_runtime_folder(const std::optional<std::filesystem::path>& executable,
                                                          const std::filesystem::path& configured);

}  // namespace velmora::shell::application
