#pragma once
// The window events as the page hears them: each runtime window event, and
// the creation of a window or web view, becomes one named event with a JSON
// payload. Window events go to the listeners of that window; creations go to
// every listener.
//
//   casement://resize          {width, height}       the new content size
//   casement://move            {x, y}                the new frame position
//   casement://close-requested null                  the window closes after it
//   casement://destroyed       null
//   casement://focus           null
//   casement://blur            null
//   casement://scale-change    {scaleFactor, size: {width, height}}
//   casement://drag-enter      {paths: [...], position: {x, y}}
//   casement://drag-over       {position: {x, y}}
//   casement://drag-drop       {paths: [...], position: {x, y}}
//   casement://drag-leave      null
//   casement://theme-changed   "light" or "dark"
//   casement://window-created  {label}
//   casement://webview-created {label, windowLabel}
// Sizes and positions are physical pixels.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "velmora/shell/groups/event_emitter.hpp"
#include "velmora/shell/runtime/runtime_events.hpp"

namespace velmora::shell::groups {

struct PageEvent {
  std::string name;
  nlohmann::json payload;
  EventTarget target;
};

PageEvent page_event_for(const runtime::WindowEvent& event);
PageEvent window_created_event(std::string_view window_label);
PageEvent webview_created_event(std::string_view webview_label, std::string_view window_label);

inline void emit_page_event(EventEmitter& emitter, const PageEvent& event) {
  emitter.emit(event.name, event.payload, event.target);
}

}  // namespace velmora::shell::groups
