#pragma once
// Running the built application: the ready event (windows, the asset set's
// prepare, the setup step), then the event loop until the application ends.

#include "velmora/shell/application/application.hpp"

namespace velmora::shell::application {

// Never returns: the process ends with the loop's exit code, or by a fatal
// stop ("Failed to setup app: {}" when the ready event's work fails).
[[noreturn]] void run_application_loop(Application application);

}  // namespace velmora::shell::application
