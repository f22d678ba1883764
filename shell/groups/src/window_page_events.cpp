/*
 * Turns runtime window events into page events. Two visitors over the event's kind variant give
 * the event name and its JSON payload, and the target is the window whose label the event carries.
 * Events for a newly created window or web view are built directly instead and addressed to any
 * target.
 */
#include "velmora/shell/groups/window_page_events.hpp"

#include "geometry_json.hpp"

namespace velmora::shell::groups {
namespace {

using nlohmann::json;

// Close requests, destruction and focus changes carry null. Whether focus was gained or lost is
// told by the name alone.
struct Describe {
  json operator()(const runtime::WindowCloseRequested&) const { return nullptr; }
  json operator()(const runtime::WindowDestroyed&) const { return nullptr; }
  json operator()(const runtime::WindowResized& e) const { return size_json(e.size); }
  json operator()(const runtime::WindowMoved& e) const { return position_json(e.position); }
  json operator()(const runtime::WindowFocusChanged&) const { return nullptr; }
  json operator()(const runtime::WindowScaleFactorChanged& e) const {
    return {{"scaleFactor", e.scale_factor}, {"size", size_json(e.size)}};
  }
  // Drag-over sends only the position and leaving sends null. Entering and dropping fall through
  // to a payload with both the paths and the position.
  json operator()(const runtime::WindowFileDrag& e) const {
    switch (e.phase) {
      case runtime::WindowFileDrag::Phase::Over: return {{"position", position_json(e.position)}};
      case runtime::WindowFileDrag::Phase::Left: return nullptr;
      case runtime::WindowFileDrag::Phase::Entered:
      case runtime::WindowFileDrag::Phase::Dropped: break;
    }
    return {{"paths", e.paths}, {"position", position_json(e.position)}};
  }
  json operator()(const runtime::WindowThemeChanged& e) const { return theme_json(e.theme); }
};

// std::visit needs an overload for every alternative, so a new event kind will not compile until
// both visitors cover it.
struct Name {
  std::string_view operator()(const runtime::WindowCloseRequested&) const { return "casement://close-requested"; }
  std::string_view operator()(const runtime::WindowDestroyed&) const { return "casement://destroyed"; }
  std::string_view operator()(const runtime::WindowResized&) const { return "casement://resize"; }
  std::string_view operator()(const runtime::WindowMoved&) const { return "casement://move"; }
  std::string_view operator()(const runtime::WindowFocusChanged& e) const {
    return e.focused ? "casement://focus" : "casement://blur";
  }
  std::string_view operator()(const runtime::WindowScaleFactorChanged&) const { return "casement://scale-change"; }
  std::string_view operator()(const runtime::WindowFileDrag& e) const {
    switch (e.phase) {
      case runtime::WindowFileDrag::Phase::Entered: return "casement://drag-enter";
      case runtime::WindowFileDrag::Phase::Over: return "casement://drag-over";
      case runtime::WindowFileDrag::Phase::Dropped: return "casement://drag-drop";
      // Leaving, and any phase value outside the four cases, ends at the drag-leave name.
      case runtime::WindowFileDrag::Phase::Left: break;
    }
    return "casement://drag-leave";
  }
  std::string_view operator()(const runtime::WindowThemeChanged&) const { return "casement://theme-changed"; }
};

}  // namespace

// Visits the kind once per visitor. The name is copied into a std::string because Name returns a
// view of a string literal.
PageEvent page_event_for(const runtime::WindowEvent& event) {
  return PageEvent{.name = std::string(std::visit(Name{}, event.kind)),
                   .payload = std::visit(Describe{}, event.kind),
                   .target = EventTarget::window(event.label)};
}

// Addressed to any target, not to the new window alone.
PageEvent window_created_event(std::string_view window_label) {
  return PageEvent{
      .name = "casement://window-created", .payload = {{"label", window_label}}, .target = EventTarget::any()};
}

PageEvent webview_created_event(std::string_view webview_label, std::string_view window_label) {
  return PageEvent{.name = "casement://webview-created",
                   .payload = {{"label", webview_label}, {"windowLabel", window_label}},
                   .target = EventTarget::any()};
}

}  // namespace velmora::shell::groups
