/*
 * Reads the process's own arguments from /proc/self/cmdline, each ended by a NUL; an unreadable
 * file gives none.
 */
#include <fstream>
#include <iterator>

#include "velmora/platform/command_line.hpp"

namespace velmora::platform {

std::vector<std::string> command_line_arguments() {
  std::ifstream source("/proc/self/cmdline", std::ios::binary);
  if (!source) return {};
  const std::string raw{std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>()};
  std::vector<std::string> arguments;
  std::size_t begin = 0;
  // "a\0\0b\0" gives "a", "", "b": the final NUL adds no empty entry.
  while (begin < raw.size()) {
    std::size_t end = raw.find('\0', begin);
    if (end == std::string::npos) end = raw.size();
    arguments.emplace_back(raw, begin, end - begin);
    begin = end + 1;
  }
  return arguments;
}

}  // namespace velmora::platform
