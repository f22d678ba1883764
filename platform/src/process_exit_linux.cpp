#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "velmora/platform/process_exit.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace velmora::platform {

void exit_process(int code) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
  // _exit skips the leak check a sanitizer build runs at exit: run it here.
  // Leaks end the process with the sanitizer's exit code instead of `code`.
  __lsan_do_leak_check();
#endif
  ::_exit(code);
}

}  // namespace velmora::platform
