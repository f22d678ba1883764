/*
 * Writes to file descriptor 2 directly with write, bypassing stdio buffering.
 */
#include <unistd.h>

#include <cerrno>
#include <string>

#include "velmora/platform/standard_error.hpp"

namespace velmora::platform {

void write_standard_error(std::string_view text) noexcept {
  while (!text.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    // A zero-byte write is treated as failure too, so the loop cannot spin without progress.
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

void write_standard_error_line(std::string_view line) {
  std::string whole;
  whole.reserve(line.size() + 1);
  whole.append(line);
  whole.push_back('\n');
  write_standard_error(whole);
}

}  // namespace velmora::platform
