/*
 * Fills a buffer from getrandom, which may hand back fewer bytes than asked or be interrupted by a
 * signal.
 */
#include <sys/random.h>

#include <cerrno>

#include "velmora/platform/fatal_stop.hpp"
#include "velmora/platform/os_error.hpp"
#include "velmora/platform/secure_random.hpp"

namespace velmora::platform {

void fill_secure_random(std::span<std::uint8_t> bytes) {
  while (!bytes.empty()) {
    ssize_t got = ::getrandom(bytes.data(), bytes.size(), 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      fatal_stop("failed to read the system's secure random generator: " + OsError::from_errno(errno).describe());
    }
    // Advances past what was filled, so a short read just asks again for the rest.
    bytes = bytes.subspan(static_cast<std::size_t>(got));
  }
}

}  // namespace velmora::platform
