// Modes:
//   arguments        prints each command-line argument as hex, one a line
//   executable-path  prints the executable's path
//   exit CODE        leaves buffered output, then exit_process(CODE)
//   leak-and-exit    loses a block of memory, then exit_process(0)
//   stderr           writes two lines to standard error
//   no-stderr        the same with standard error closed, then exits 3

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "velmora/platform/command_line.hpp"
#include "velmora/platform/executable_path.hpp"
#include "velmora/platform/main_thread.hpp"
#include "velmora/platform/process_exit.hpp"
#include "velmora/platform/standard_error.hpp"

namespace {

struct SaysWhenDestroyed {
  ~SaysWhenDestroyed() { std::fputs("[static destructor ran]", stdout); }
};

void print_hex(std::string_view bytes) {
  for (unsigned char byte : bytes) std::printf("%02x", byte);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  velmora::platform::record_main_thread();
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "arguments") {
    for (const std::string& argument : velmora::platform::command_line_arguments()) {
      print_hex(argument);
    }
    return 0;
  }
  if (mode == "executable-path") {
    const auto& path = velmora::platform::executable_path();
    if (!path) return 2;
    std::printf("%s", path->c_str());
    return 0;
  }
  if (mode == "exit" && argc > 2) {
    static SaysWhenDestroyed says_when_destroyed;
    std::atexit([] { std::fputs("[exit handler ran]", stdout); });
    std::fputs("buffered, not yet written", stdout);
    velmora::platform::exit_process(std::atoi(argv[2]));
  }
  if (mode == "leak-and-exit") {
    // The only pointer to the block lives and dies with the thread.
    std::thread([] { static_cast<volatile char*>(new char[4096])[0] = 1; }).join();
    velmora::platform::exit_process(0);
  }
  if (mode == "stderr" || mode == "no-stderr") {
    if (mode == "no-stderr") ::close(STDERR_FILENO);
    velmora::platform::write_standard_error_line("first line");
    velmora::platform::write_standard_error_line("second line");
    return mode == "no-stderr" ? 3 : 0;
  }
  return 64;
}
