#pragma once
// An error reported by the operating system, kept with enough detail to say
// what failed without asking the system again.

#include <string>
#include <string_view>

namespace velmora::platform {

enum class OsErrorKind {
  WouldBlock,
  OutOfMemory,
  InvalidInput,
  NotFound,
  PermissionDenied,
  Interrupted,
  Other,
};

std::string_view os_error_kind_name(OsErrorKind kind);

struct OsError {
  int code = 0;
  OsErrorKind kind = OsErrorKind::Other;
  std::string message;

  // From an errno value, with the system's own message text.
  static OsError from_errno(int code);

  // "Resource temporarily unavailable (os error 11)"
  std::string describe() const;
  // "Resource temporarily unavailable (os error 11, WouldBlock)"
  std::string describe_with_kind() const;
};

}  // namespace velmora::platform
