/*
 * Builds OsError values from errno numbers on Linux: the number picks a coarse kind, the C library
 * supplies the message, and the describe methods format both for reports.
 */
#include "velmora/platform/os_error.hpp"

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace velmora::platform {

namespace {

OsErrorKind kind_of(int code) {
  switch (code) {
    // On Linux EWOULDBLOCK has the same value as EAGAIN, so it lands here too; numbers not listed
    // become Other.
    case EAGAIN: return OsErrorKind::WouldBlock;
    case ENOMEM: return OsErrorKind::OutOfMemory;
    case EINVAL: return OsErrorKind::InvalidInput;
    case ENOENT: return OsErrorKind::NotFound;
    case EACCES:
    case EPERM: return OsErrorKind::PermissionDenied;
    case EINTR: return OsErrorKind::Interrupted;
    default: return OsErrorKind::Other;
  }
}

}  // namespace

std::string_view os_error_kind_name(OsErrorKind kind) {
  switch (kind) {
    case OsErrorKind::WouldBlock: return "WouldBlock";
    case OsErrorKind::OutOfMemory: return "OutOfMemory";
    case OsErrorKind::InvalidInput: return "InvalidInput";
    case OsErrorKind::NotFound: return "NotFound";
    case OsErrorKind::PermissionDenied: return "PermissionDenied";
    case OsErrorKind::Interrupted: return "Interrupted";
    // Other breaks out to the return below, which also answers for any value outside the
    // enumerators.
    case OsErrorKind::Other: break;
  }
  return "Other";
}

OsError OsError::from_errno(int code) {
  char buffer[256];
  // GNU strerror_r: may return a static string instead of filling the buffer.
  const char* text = strerror_r(code, buffer, sizeof buffer);
  // text is copied into the string here, before buffer goes out of scope.
  return OsError{code, kind_of(code), text};
}

std::string OsError::describe() const { return fmt::format("{} (os error {})", message, code); }

std::string OsError::describe_with_kind() const {
  return fmt::format("{} (os error {}, {})", message, code, os_error_kind_name(kind));
}

}  // namespace velmora::platform
