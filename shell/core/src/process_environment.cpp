/*
 * Builds the process environment from the platform's command-line arguments.
 */
#include "velmora/shell/process_environment.hpp"

#include "velmora/platform/command_line.hpp"

namespace velmora::shell {

ProcessEnvironment ProcessEnvironment::from_command_line() { return {platform::command_line_arguments()}; }

}  // namespace velmora::shell
