#pragma once
// A mutex that remembers a holder which failed while holding it: a guard
// released by unwinding marks the mutex, and later takers can see that what it
// guards may be half-changed.

#include <exception>
#include <mutex>

namespace velmora::platform {

class PoisoningMutex {
 public:
  class Guard {
   public:
    explicit Guard(PoisoningMutex& mutex)
        : mutex_(mutex), lock_(mutex.mutex_), exceptions_on_entry_(std::uncaught_exceptions()) {}
    ~Guard() {
      if (std::uncaught_exceptions() > exceptions_on_entry_) mutex_.poisoned_ = true;
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

    // Whether an earlier holder failed while holding the mutex.
    bool poisoned() const { return mutex_.poisoned_; }

   private:
    PoisoningMutex& mutex_;
    std::lock_guard<std::mutex> lock_;
    int exceptions_on_entry_;
  };

 private:
  std::mutex mutex_;
  bool poisoned_ = false;  // guarded by mutex_
};

}  // namespace velmora::platform
