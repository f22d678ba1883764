/*
 * Turns any other failure into a fatal stop and keeps whatever exception the call throws.
 */
#include "loop_failure.hpp"

namespace velmora::shell::gtk {

void LoopFailure::keep_as_fatal_stop(const std::string& what) noexcept {
  try {
    platform::fatal_stop("an event handler of the event loop failed: " + what);
  } catch (platform::FatalStop&) {
    keep(std::current_exception());
  } catch (...) {
    keep(std::current_exception());
  }
}

}  // namespace velmora::shell::gtk
