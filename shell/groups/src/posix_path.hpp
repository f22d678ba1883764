#pragma once
// Path rules on text alone, with '/' as the only separator, as front-end
// developers know them from the usual JavaScript path module. Nothing here
// touches the file system.

#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace velmora::shell::groups::posix_path {

bool is_absolute(std::string_view path);
std::string normalize(std::string_view path);
std::string join(std::span<const std::string_view> paths);
// Resolves against the process's working folder; fails only when that
// folder cannot be read.
std::expected<std::string, std::string> resolve(std::span<const std::string_view> paths);
std::string dirname(std::string_view path);
std::string basename(std::string_view path, std::string_view suffix = {});
std::string extname(std::string_view path);

}  // namespace velmora::shell::groups::posix_path
