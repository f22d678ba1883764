#include <sys/types.h>
#include <unistd.h>

#include <atomic>

#include "velmora/platform/main_thread.hpp"

namespace velmora::platform {

namespace {

// 0 until recorded. Static initializers run on the thread that starts the
// process, and this object file is linked whenever is_main_thread is used.
std::atomic<pid_t> main_thread_id{0};

[[maybe_unused]] const bool recorded_at_start = [] {
  record_main_thread();
  return true;
}();

}  // namespace

void record_main_thread() { main_thread_id.store(::gettid(), std::memory_order_release); }

bool is_main_thread() {
  pid_t recorded = main_thread_id.load(std::memory_order_acquire);
  // Before any record, the kernel's own rule holds: the first thread's id is the process id.
  if (recorded == 0) recorded = ::getpid();
  return ::gettid() == recorded;
}

}  // namespace velmora::platform
