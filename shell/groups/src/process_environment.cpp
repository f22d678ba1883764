/*
 * Builds a ProcessEnvironment from the arguments the platform layer reports for this process's
 * command line.
 */
#include "velmora/shell/groups/process_environment.hpp"

#include "velmora/platform/command_line.hpp"

namespace velmora::shell::groups {

ProcessEnvironment ProcessEnvironment::from_command_line() { return {platform::command_line_arguments()}; }

}  // namespace velmora::shell::groups
