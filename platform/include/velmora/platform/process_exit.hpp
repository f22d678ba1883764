#pragma once

namespace velmora::platform {

// Flushes standard output and standard error, then ends the process with
// `code` at once: no static destructor, exit handler or unwinding runs.
[[noreturn]] void exit_process(int code);

}  // namespace velmora::platform
