#pragma once
// Files dragged onto a web view, seen alongside the web view's own drop
// handling (the page still gets its drag events).

#include <webkit2/webkit2.h>

#include <functional>

#include "velmora/shell/runtime/runtime_events.hpp"

namespace velmora::shell::gtk {

// `sink` hears enter (once the dragged paths are known), over, drop and
// leave, on the main thread, for as long as the web view lives. Drags that
// carry no files are not reported.
void watch_file_drops(WebKitWebView* view, std::function<void(const runtime::WindowFileDrag&)> sink);

}  // namespace velmora::shell::gtk
