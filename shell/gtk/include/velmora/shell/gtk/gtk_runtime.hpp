#pragma once
// Makes the runtime on GTK 3 and WebKitGTK 4.1. Fatal stop when called off
// the process's main thread (unless `any_thread`) or without a display.

#include <memory>

#include "velmora/shell/runtime/runtime.hpp"

namespace velmora::shell::gtk {

std::unique_ptr<runtime::Runtime> create_gtk_runtime(runtime::RuntimeSettings settings);

}  // namespace velmora::shell::gtk
