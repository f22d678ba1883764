#include <cerrno>
#include <cstdlib>
#include <string>

#include "velmora/platform/environment_variable.hpp"

namespace velmora::platform {

namespace {

OsError invalid_input(std::string message) { return OsError{EINVAL, OsErrorKind::InvalidInput, std::move(message)}; }

}  // namespace

std::expected<void, OsError> set_environment_variable(std::string_view name, std::string_view value) {
  if (name.empty()) return std::unexpected(invalid_input("environment variable name is empty"));
  if (name.find('=') != std::string_view::npos) {
    return std::unexpected(invalid_input("environment variable name contains '='"));
  }
  if (name.find('\0') != std::string_view::npos) {
    return std::unexpected(invalid_input("environment variable name contains a NUL character"));
  }
  if (value.find('\0') != std::string_view::npos) {
    return std::unexpected(invalid_input("environment variable value contains a NUL character"));
  }
  // setenv races with getenv on other threads; the start-up calls this on
  // the main thread before any other thread reads the environment.
  if (::setenv(std::string(name).c_str(), std::string(value).c_str(), 1) != 0) {
    return std::unexpected(OsError::from_errno(errno));
  }
  return {};
}

}  // namespace velmora::platform
