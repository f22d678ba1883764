// The process entry: record the main thread, then run the application. A
// fatal stop that unwinds to here ends the process with exit code 101.

#include "velmora/platform/fatal_stop.hpp"
#include "velmora/platform/main_thread.hpp"
#include "velmora/src/app/run_application.hpp"

int main() {
  velmora::platform::record_main_thread();
  return velmora::platform::run_catching_fatal_stop(&velmora::src::app::process_entry);
}
