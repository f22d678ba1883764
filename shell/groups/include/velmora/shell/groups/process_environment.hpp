#pragma once
// Shared record: the process's command-line arguments, the program's own
// name first, each kept as the operating system's bytes. Nothing reads an
// option from them.

#include <string>
#include <string_view>
#include <vector>

namespace velmora::shell::groups {

struct ProcessEnvironment {
  static constexpr std::string_view record_name = "ProcessEnvironment";
  std::vector<std::string> arguments;

  static ProcessEnvironment from_command_line();
};

}  // namespace velmora::shell::groups
