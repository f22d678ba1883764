#pragma once

#include <string_view>

namespace velmora::platform {

// Writes `line` and a line feed to standard error in one piece, so lines from
// two threads never interleave. Failures are ignored: a process started
// without standard error simply loses the line.
void write_standard_error_line(std::string_view line);

}  // namespace velmora::platform
