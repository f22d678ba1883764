#include "velmora/shell/groups/listener_table.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "velmora/shell/bridge/json_text.hpp"
#include "velmora/shell/bridge/page_channel.hpp"
#include "velmora/shell/bridge/script_template.hpp"
#include "velmora/shell/groups/listener_page_names.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::groups {
namespace {

ListenerTarget listener_target_of(const EventTarget& target) {
  switch (target.kind) {
    case EventTarget::Kind::Window: return {ListenerTarget::Kind::Window, target.label};
    case EventTarget::Kind::Webview: return {ListenerTarget::Kind::Webview, target.label};
    case EventTarget::Kind::Any: break;
  }
  return {};
}

// The page names go in as JSON strings, like every value written into a script.
std::string page_names_prelude() {
  return fmt::format("const storeName = {}; const dispatcherName = {};",
                     bridge::json_text(nlohmann::json(listener_store_page_name)),
                     bridge::json_text(nlohmann::json(listener_dispatcher_page_name)));
}

}  // namespace

bool listener_hears(const ListenerTarget& listener, const ListenerTarget& sent) {
  using Kind = ListenerTarget::Kind;
  if (listener.kind == Kind::Any || sent.kind == Kind::Any) return true;
  if (listener.label != sent.label) return false;
  return listener.kind == Kind::AnyLabel || sent.kind == Kind::AnyLabel || listener.kind == sent.kind;
}

std::string listen_script(const Listener& listener) {
  // The store and the dispatcher are made by the first listener of a page;
  // the store maps an event name to its listeners by id.
  return fmt::format(R"js((function () {{
  {}
  const own = Object.prototype.hasOwnProperty;
  if (!own.call(window, storeName)) {{
    Object.defineProperty(window, storeName, {{ value: Object.create(null), writable: false, configurable: false }});
  }}
  if (!own.call(window, dispatcherName)) {{
    Object.defineProperty(window, dispatcherName, {{
      value: function (eventData) {{
        const store = window[storeName];
        const listeners = own.call(store, eventData.event) ? store[eventData.event] : undefined;
        const listener = listeners && own.call(listeners, eventData.id) ? listeners[eventData.id] : undefined;
        if (listener) {{
          window.{}.runCallback(listener.handlerId, eventData);
        }}
      }},
      writable: false,
      configurable: false
    }});
  }}
  const store = window[storeName];
  const event = {};
  if (!own.call(store, event)) {{
    store[event] = Object.create(null);
  }}
  store[event][{}] = {{ handlerId: {} }};
}})();)js",
                     page_names_prelude(), protocol::internals_object,
                     bridge::json_text(nlohmann::json(listener.event)), listener.id, listener.handler);
}

std::string unlisten_script(std::string_view event, std::uint32_t id) {
  return fmt::format(
      "(function () {{ const internals = window.{}; "
      "if (internals) {{ internals.unregisterListener({}, {}); }} }})();",
      protocol::event_internals_object, bridge::json_text(nlohmann::json(event)), id);
}

std::string delivery_script(const Listener& listener, std::string_view payload, bridge::ChannelDataQueue& queue) {
  // {"event":…,"id":…,"payload":…}, the keys in the order a model of it writes them.
  std::string event_data = R"({"event":)";
  bridge::append_json_text(event_data, nlohmann::json(listener.event));
  event_data += fmt::format(R"(,"id":{},"payload":)", listener.id);
  event_data.reserve(event_data.size() + payload.size() + 1);
  event_data.append(payload);
  event_data.push_back('}');
  // A page without the dispatcher (reloaded since it listened) ignores the
  // event. The data goes in as the text of a string that the page parses, so
  // that it means what JSON means (an own "__proto__" member stays one).
  if (event_data.size() <= bridge::max_inline_json_bytes) {
    return fmt::format(
        "(function () {{ {} const dispatch = window[dispatcherName]; "
        "if (typeof dispatch === \"function\") {{ dispatch(JSON.parse({})); }} }})();",
        page_names_prelude(), bridge::js_string(event_data));
  }
  const std::uint32_t data_id = queue.store(bridge::JsonText{std::move(event_data)});
  return fmt::format(
      "(function () {{ {} const dispatch = window[dispatcherName]; "
      "if (typeof dispatch !== \"function\") {{ return; }} "
      "const internals = window.{}; "
      "internals.fetchChannelData({}, internals.transformCallback(dispatch, true)); }})();",
      page_names_prelude(), protocol::internals_object, data_id);
}

ListenerTable::ListenerTable(IdSource next_id, ScriptRunner run_script, QueueSource queue)
    : next_id_(std::move(next_id)), run_script_(std::move(run_script)), queue_(std::move(queue)) {}

std::uint32_t ListenerTable::listen(std::string event, ListenerTarget target, std::string webview_label,
                                    std::uint32_t handler) {
  Listener listener{.id = next_id_(),
                    .event = std::move(event),
                    .target = std::move(target),
                    .webview_label = std::move(webview_label),
                    .handler = handler};
  const std::string script = listen_script(listener);
  const std::string webview = listener.webview_label;
  {
    std::lock_guard guard(lock_);
    listeners_.push_back(listener);
  }
  // The page store learns of the listener before any delivery to it, as
  // scripts run in a web view in the order they are sent.
  (void)run_script_(webview, script);
  return listener.id;
}

bool ListenerTable::unlisten(std::string_view event, std::uint32_t id, std::string_view webview_label) {
  bool removed = false;
  {
    std::lock_guard guard(lock_);
    removed = std::erase_if(listeners_, [&](const Listener& l) {
                return l.id == id && l.event == event && l.webview_label == webview_label;
              }) > 0;
  }
  if (removed) (void)run_script_(webview_label, unlisten_script(event, id));
  return removed;
}

void ListenerTable::deliver(std::string_view event, std::string_view payload, const ListenerTarget& target) {
  std::vector<Listener> hearing;
  {
    std::lock_guard guard(lock_);
    for (const auto& listener : listeners_)
      if (listener.event == event && listener_hears(listener.target, target)) hearing.push_back(listener);
  }
  std::ranges::sort(hearing, {}, &Listener::id);
  // No lock is held while scripts go to the pages.
  std::vector<std::string> gone;
  for (const auto& listener : hearing) {
    if (std::ranges::find(gone, listener.webview_label) != gone.end()) continue;
    if (!run_script_(listener.webview_label, delivery_script(listener, payload, queue_())))
      gone.push_back(listener.webview_label);
  }
  if (gone.empty()) return;
  // A web view that no longer exists keeps no listeners.
  std::lock_guard guard(lock_);
  std::erase_if(listeners_, [&](const Listener& l) { return std::ranges::find(gone, l.webview_label) != gone.end(); });
}

void ListenerTable::emit(std::string_view event, const nlohmann::json& payload, const EventTarget& target) {
  deliver(event, bridge::json_text(payload), listener_target_of(target));
}

std::vector<Listener> ListenerTable::listeners() const {
  std::lock_guard guard(lock_);
  return listeners_;
}

}  // namespace velmora::shell::groups
