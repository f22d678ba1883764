#pragma once
// Raising an event to the pages that listen for it. The event group's
// listener table implements it; the window events and `emit` go through it.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velmora::shell::groups {

// Which listeners an event is for: every listener of the event, or only
// those registered for one window or web view label.
struct EventTarget {
  enum class Kind { Any, Window, Webview };
  Kind kind = Kind::Any;
  std::string label;

  static EventTarget any() { return {}; }
  static EventTarget window(std::string label) { return {Kind::Window, std::move(label)}; }
  static EventTarget webview(std::string label) { return {Kind::Webview, std::move(label)}; }
};

class EventEmitter {
 public:
  virtual ~EventEmitter() = default;
  // Main thread. Runs each matching page's listener dispatcher with the payload.
  virtual void emit(std::string_view event, const nlohmann::json& payload, const EventTarget& target) = 0;
};

}  // namespace velmora::shell::groups
