#pragma once
// Raising the runtime's window events, and the creation of windows and web
// views, to the pages' event listeners.

#include <string_view>

#include "velmora/shell/application/application_manager.hpp"
#include "velmora/shell/runtime/runtime_events.hpp"

namespace velmora::shell::application {

// Main thread. A drop first consults the file-access scopes.
void raise_window_event(ApplicationManager& manager, const runtime::WindowEvent& event);

void raise_window_created(ApplicationManager& manager, std::string_view window_label, std::string_view webview_label);

}  // namespace velmora::shell::application
