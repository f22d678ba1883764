#pragma once

namespace velmora::platform {

// Flushes standard output and standard error, then ends the process with
// `code` at once: no static destructor, exit handler or unwinding runs. A
// sanitizer build checks for leaks first, and ends with its own exit code
// when it finds one.
[[noreturn]] void exit_process(int code);

}  // namespace velmora::platform
