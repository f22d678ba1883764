/*
 * Runs platform threads on pthreads: start_native_thread hands the new thread a heap record with
 * the name and the work, which the thread takes over, names itself from, runs and frees.
 * NativeThread keeps the pthread_t copied bit for bit into an integer, plus a joinable flag;
 * moving clears the source's flag, so only one object ends up joining or detaching each thread.
 */
#include <pthread.h>

#include <cstring>
#include <memory>
#include <string>

#include "velmora/platform/thread.hpp"

namespace velmora::platform::detail {

namespace {

static_assert(sizeof(pthread_t) <= sizeof(std::uintptr_t));

// The kernel keeps 15 bytes of a thread's name; cut on a UTF-8 boundary so
// tools never show half a character.
std::string os_thread_name(const std::string& name) {
  constexpr std::size_t limit = 15;
  // Cut at the first NUL, where the C string handed to the kernel would stop anyway.
  std::string cut = name.substr(0, std::min(name.find('\0'), name.size()));
  if (cut.size() <= limit) return cut;
  // Back up over UTF-8 continuation bytes: 14 ASCII bytes then "é" leaves byte 15 a continuation,
  // so the name keeps just the first 14.
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(cut[end]) & 0xC0) == 0x80) --end;
  cut.resize(end);
  return cut;
}

struct StartRecord {
  std::string name;
  std::unique_ptr<ThreadStart> start;
};

void* thread_main(void* argument) {
  // Owning the record here frees the name and the work once run returns.
  std::unique_ptr<StartRecord> record(static_cast<StartRecord*>(argument));
  pthread_setname_np(pthread_self(), os_thread_name(record->name).c_str());
  set_current_thread_name(record->name);
  record->start->run();
  return nullptr;
}

pthread_t as_pthread(std::uintptr_t handle) {
  pthread_t thread{};
  std::memcpy(&thread, &handle, sizeof thread);
  return thread;
}

std::uintptr_t as_handle(pthread_t thread) {
  std::uintptr_t handle = 0;
  std::memcpy(&handle, &thread, sizeof thread);
  return handle;
}

}  // namespace

NativeThread::NativeThread(NativeThread&& other) noexcept
    : handle_(other.handle_), joinable_(std::exchange(other.joinable_, false)) {}

NativeThread& NativeThread::operator=(NativeThread&& other) noexcept {
  if (this != &other) {
    // Overwriting a handle that is still joinable detaches that thread first.
    if (joinable_) pthread_detach(as_pthread(handle_));
    handle_ = other.handle_;
    joinable_ = std::exchange(other.joinable_, false);
  }
  return *this;
}

NativeThread::~NativeThread() {
  if (joinable_) pthread_detach(as_pthread(handle_));
}

std::expected<void, OsError> NativeThread::join() {
  // A spent or moved-from handle gives EINVAL without touching pthread.
  if (!joinable_) return std::unexpected(OsError::from_errno(EINVAL));
  joinable_ = false;
  if (int failed = pthread_join(as_pthread(handle_), nullptr); failed != 0) {
    return std::unexpected(OsError::from_errno(failed));
  }
  return {};
}

std::expected<NativeThread, OsError> start_native_thread(const ThreadSettings& settings,
                                                         std::unique_ptr<ThreadStart> start) {
  // Built first, so every early return below frees the record and with it the work.
  auto record = std::make_unique<StartRecord>(StartRecord{settings.name, std::move(start)});

  pthread_attr_t attributes;
  if (int failed = pthread_attr_init(&attributes); failed != 0) {
    return std::unexpected(OsError::from_errno(failed));
  }
  struct Destroy {
    pthread_attr_t& attributes;
    ~Destroy() { pthread_attr_destroy(&attributes); }
  } destroy{attributes};
  // A size below PTHREAD_STACK_MIN, 0 included, fails here with EINVAL.
  if (int failed = pthread_attr_setstacksize(&attributes, settings.stack_size); failed != 0) {
    return std::unexpected(OsError::from_errno(failed));
  }

  pthread_t thread{};
  if (int failed = pthread_create(&thread, &attributes, &thread_main, record.get()); failed != 0) {
    return std::unexpected(OsError::from_errno(failed));
  }
  record.release();  // the new thread owns it now
  return NativeThread(as_handle(thread));
}

void stop_on_failed_join(const OsError& error) { fatal_stop("failed to join thread: " + error.describe()); }

void stop_on_missing_result() { fatal_stop("a joined thread left no result, or its result is still shared"); }

}  // namespace velmora::platform::detail
