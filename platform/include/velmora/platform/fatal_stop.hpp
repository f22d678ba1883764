#pragma once
// The one way this program stops on an unrecoverable error: write one report
// to standard error naming the thread and the source position, then unwind
// the thread by throwing FatalStop. The thread's top catches it: the process
// entry ends the process with exit code 101, the context thread hands the
// payload to its waiter.

#include <source_location>
#include <string>
#include <string_view>

namespace velmora::platform {

inline constexpr int fatal_exit_code = 101;

// Payload of a fatal stop. Deliberately not derived from std::exception, so
// that no generic catch in library code swallows it by accident.
struct FatalStop {
  std::string message;
  std::string file;
  unsigned line = 0;
  unsigned column = 0;
};

// Writes the report to standard error in one write ("thread 'NAME' stopped
// at FILE:LINE:COLUMN:" and the message on a line of its own), then throws
// FatalStop. FILE is relative to the source tree.
[[noreturn]] void fatal_stop(std::string message, std::source_location where = std::source_location::current());

// The same at an explicit position (for stops whose position is fixed).
[[noreturn]] void fatal_stop_at(std::string message, std::string_view file, unsigned line, unsigned column);

// The name a fatal report gives the calling thread (thread-local). Threads
// started through the platform layer set it; until then the main thread is
// "main" and any other "<unnamed>".
void set_current_thread_name(std::string name);
const std::string& current_thread_name();

// Runs `body` on the calling (main) thread and gives 0 when it returns. A
// fatal stop that reaches here ends the process with exit code 101 once the
// stack has unwound: standard output is flushed, then the process leaves by
// _exit, running no exit handlers or static destructors under threads that
// may still be running.
int run_catching_fatal_stop(void (*body)());

}  // namespace velmora::platform
