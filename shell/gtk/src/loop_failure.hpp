#pragma once
// Toolkit callbacks are C frames and must never be unwound through. Each one
// runs its body through `guard`, which keeps the first failure; the loop
// throws it again on the main thread once the dispatch is over.

#include <exception>
#include <string>
#include <utility>

#include "velmora/platform/fatal_stop.hpp"

namespace velmora::shell::gtk {

class LoopFailure {
 public:
  bool failed() const { return static_cast<bool>(failure_); }

  template <class Body>
  void guard(Body&& body) noexcept {
    try {
      std::forward<Body>(body)();
    } catch (platform::FatalStop&) {
      keep(std::current_exception());
    } catch (const std::exception& e) {
      keep_as_fatal_stop(e.what());
    } catch (...) {
      keep_as_fatal_stop("an exception of unknown type");
    }
  }

  // Throws the kept failure, if any. Its report has been written already.
  void rethrow_if_failed() {
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  }

 private:
  void keep(std::exception_ptr failure) noexcept {
    if (!failure_) failure_ = std::move(failure);
  }
  // Other exceptions get their one report here, as a fatal stop.
  void keep_as_fatal_stop(const std::string& what) noexcept;

  std::exception_ptr failure_;
};

}  // namespace velmora::shell::gtk
