#include "velmora/shell/application/window_events.hpp"

#include "velmora/shell/groups/file_scope_set.hpp"
#include "velmora/shell/groups/window_page_events.hpp"

namespace velmora::shell::application {

void raise_window_event(ApplicationManager& manager, const runtime::WindowEvent& event) {
  if (const auto* drag = std::get_if<runtime::WindowFileDrag>(&event.kind);
      drag != nullptr && drag->phase == runtime::WindowFileDrag::Phase::Dropped) {
    // No scope is granted, so the drop widens nothing; a missing record is
    // still the build's fault and stops here.
    (void)manager.state.get<groups::FileScopeSet>();
  }
  if (!manager.event_listeners) return;
  emit_page_event(*manager.event_listeners, groups::page_event_for(event));
}

void raise_window_created(ApplicationManager& manager, std::string_view window_label, std::string_view webview_label) {
  if (!manager.event_listeners) return;
  emit_page_event(*manager.event_listeners, groups::window_created_event(window_label));
  emit_page_event(*manager.event_listeners, groups::webview_created_event(webview_label, window_label));
}

}  // namespace velmora::shell::application
