#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "velmora/platform/process_exit.hpp"

namespace velmora::platform {

void exit_process(int code) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  ::_exit(code);
}

}  // namespace velmora::platform
