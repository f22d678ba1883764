#pragma once

#include <string_view>

namespace velmora::platform {

// Writes all of `text` to standard error, retrying short and interrupted
// writes. It allocates nothing and takes no lock, so a handler of exhausted
// memory may call it. Failures are ignored: a process started without
// standard error simply loses the text.
void write_standard_error(std::string_view text) noexcept;

// Writes `line` and a line feed to standard error in one piece, so lines from
// two threads never interleave.
void write_standard_error_line(std::string_view line);

}  // namespace velmora::platform
