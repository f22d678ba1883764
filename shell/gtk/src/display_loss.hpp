#pragma once
// A lost display connection ends the process as every failure while the
// loop runs does: the fatal stop's report, naming the display, and exit
// code 101. GDK would otherwise end it with exit code 1 and, for X11,
// nothing on standard error.

#include <glib.h>

#include "loop_failure.hpp"

namespace velmora::shell::gtk {

class DisplayLossWatch {
 public:
  // On the default display, opened already; failures go to `failure`. The
  // X11 connection's watch needs nothing of the runtime and stays with the
  // process.
  explicit DisplayLossWatch(LoopFailure& failure);
  ~DisplayLossWatch();
  DisplayLossWatch(const DisplayLossWatch&) = delete;
  DisplayLossWatch& operator=(const DisplayLossWatch&) = delete;

 private:
  GSource* wayland_watch_ = nullptr;
};

}  // namespace velmora::shell::gtk
