#pragma once

#include <string>
#include <vector>

namespace velmora::platform {

// The process's arguments in order, the program's own name first, each
// exactly the bytes the OS holds (not checked or repaired as UTF-8). Empty
// when the OS will not give them.
std::vector<std::string> command_line_arguments();

}  // namespace velmora::platform
