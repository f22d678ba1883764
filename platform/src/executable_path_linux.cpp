/*
 * Finds the running executable through the /proc/self/exe link, resolves it to a canonical path
 * and keeps the outcome, error included, for the life of the process.
 */
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "velmora/platform/executable_path.hpp"

namespace velmora::platform {

namespace {

std::expected<std::filesystem::path, OsError> find_executable_path() {
  std::string link(256, '\0');
  for (;;) {
    ssize_t length = ::readlink("/proc/self/exe", link.data(), link.size());
    if (length < 0) return std::unexpected(OsError::from_errno(errno));
    // readlink writes no NUL and truncates silently, so only a length below the buffer proves the
    // whole target fit; 256 bytes filled means a retry with 512.
    if (static_cast<std::size_t>(length) < link.size()) {
      link.resize(static_cast<std::size_t>(length));
      break;
    }
    link.resize(link.size() * 2);  // may have been cut short
  }
  std::error_code failure;
  std::filesystem::path resolved = std::filesystem::canonical(link, failure);
  if (failure) return std::unexpected(OsError::from_errno(failure.value()));
  return resolved;
}

}  // namespace

const std::expected<std::filesystem::path, OsError>& executable_path() {
  static const std::expected<std::filesystem::path, OsError> path = find_executable_path();
  return path;
}

}  // namespace velmora::platform
