#pragma once
// A named thread with a chosen stack size whose result, or the fatal stop
// that ended it, is handed to the one thread that joins it.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "velmora/platform/fatal_stop.hpp"
#include "velmora/platform/os_error.hpp"

namespace velmora::platform {

struct ThreadSettings {
  // Shown in fatal reports in full; the OS name gets as much as it allows.
  std::string name;
  // Handed to the OS unchanged.
  std::size_t stack_size = 0;
};

namespace detail {

// What the new thread runs once it has been named.
class ThreadStart {
 public:
  virtual ~ThreadStart() = default;
  virtual void run() = 0;
};

// The OS thread itself. Dropped without a join, it is detached.
class NativeThread {
 public:
  NativeThread() = default;
  NativeThread(NativeThread&& other) noexcept;
  NativeThread& operator=(NativeThread&& other) noexcept;
  NativeThread(const NativeThread&) = delete;
  NativeThread& operator=(const NativeThread&) = delete;
  ~NativeThread();

  // Waits without a time limit; the handle is spent either way.
  std::expected<void, OsError> join();

 private:
  friend std::expected<NativeThread, OsError> start_native_thread(const ThreadSettings& settings,
                                                                  std::unique_ptr<ThreadStart> start);
  explicit NativeThread(std::uintptr_t handle) : handle_(handle), joinable_(true) {}

  std::uintptr_t handle_ = 0;
  bool joinable_ = false;
};

// On failure nothing runs and `start` has been released.
std::expected<NativeThread, OsError> start_native_thread(const ThreadSettings& settings,
                                                         std::unique_ptr<ThreadStart> start);

[[noreturn]] void stop_on_failed_join(const OsError& error);
[[noreturn]] void stop_on_missing_result();

template <class T>
struct ResultSlot {
  std::optional<std::expected<T, FatalStop>> result;
};

template <class T, class Work>
class TypedThreadStart final : public ThreadStart {
 public:
  TypedThreadStart(Work work, std::shared_ptr<ResultSlot<T>> slot) : work_(std::move(work)), slot_(std::move(slot)) {}

  void run() override {
    std::expected<T, FatalStop> result = run_catching();
    slot_->result.emplace(std::move(result));
    slot_.reset();
  }

 private:
  std::expected<T, FatalStop> run_catching() {
    try {
      return std::expected<T, FatalStop>(std::in_place, work_());
    } catch (FatalStop& stop) {
      // The report has gone out on this thread already; only the payload travels on.
      return std::unexpected(std::move(stop));
    }
  }

  Work work_;
  std::shared_ptr<ResultSlot<T>> slot_;
};

}  // namespace detail

template <class T>
class JoinHandle {
 public:
  JoinHandle(JoinHandle&&) noexcept = default;
  JoinHandle& operator=(JoinHandle&&) noexcept = default;

  const std::string& name() const { return name_; }

  // Waits for the thread without a time limit, then takes its result out.
  // A wait the OS refuses is a fatal stop.
  std::expected<T, FatalStop> join() {
    if (auto waited = thread_.join(); !waited) detail::stop_on_failed_join(waited.error());
    if (!slot_ || slot_.use_count() != 1 || !slot_->result) detail::stop_on_missing_result();
    std::expected<T, FatalStop> result = std::move(*slot_->result);
    slot_.reset();
    name_.clear();
    return result;
  }

 private:
  template <class Work>
  friend auto spawn_thread(ThreadSettings settings, Work work)
      -> std::expected<JoinHandle<std::invoke_result_t<Work&>>, OsError>;

  JoinHandle(detail::NativeThread thread, std::shared_ptr<detail::ResultSlot<T>> slot, std::string name)
      : thread_(std::move(thread)), slot_(std::move(slot)), name_(std::move(name)) {}

  detail::NativeThread thread_;
  std::shared_ptr<detail::ResultSlot<T>> slot_;
  std::string name_;
};

// Starts `work` on a new thread. The thread catches a fatal stop and hands its
// payload to the joiner instead of ending the process.
template <class Work>
auto spawn_thread(ThreadSettings settings, Work work)
    -> std::expected<JoinHandle<std::invoke_result_t<Work&>>, OsError> {
  using T = std::invoke_result_t<Work&>;
  static_assert(!std::is_void_v<T>, "the thread's work must produce a value");
  auto slot = std::make_shared<detail::ResultSlot<T>>();
  auto start = std::make_unique<detail::TypedThreadStart<T, Work>>(std::move(work), slot);
  auto thread = detail::start_native_thread(settings, std::move(start));
  if (!thread) return std::unexpected(std::move(thread.error()));
  return JoinHandle<T>(std::move(*thread), std::move(slot), std::move(settings.name));
}

// The same, with `input` handed to `work` on the new thread: moved all the
// way, never copied, so the thread owns it from the start.
template <class Work, class Input>
auto spawn_thread(ThreadSettings settings, Work work, Input input) {
  return spawn_thread(std::move(settings),
                      [work = std::move(work), input = std::move(input)]() mutable { return work(std::move(input)); });
}

}  // namespace velmora::platform
