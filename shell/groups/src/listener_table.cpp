/*
 * Keeps the event listeners that pages register, and turns listen, unlisten and emit into scripts
 * run in each listener's web view. Listeners live in a vector under a mutex. Each method copies
 * what it needs under the lock and runs scripts only after releasing it. Delivery picks listeners
 * by event name and target, groups their ids by web view, and sends one script to each web view.
 * When a web view's script fails, all of that web view's listeners are dropped. Ids come from an
 * injected source. Payloads above the inline limit travel through a channel data queue and not
 * inside the script text.
 */
#include "velmora/shell/groups/listener_table.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "velmora/shell/bridge/json_text.hpp"
#include "velmora/shell/bridge/page_channel.hpp"
#include "velmora/shell/bridge/script_call.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::groups {
namespace {

// Window and Webview keep their label. The Any case falls out of the switch and yields a
// default-built ListenerTarget.
ListenerTarget listener_target_of(const EventTarget& target) {
  switch (target.kind) {
    case EventTarget::Kind::Window: return {ListenerTarget::Kind::Window, target.label};
    case EventTarget::Kind::Webview: return {ListenerTarget::Kind::Webview, target.label};
    case EventTarget::Kind::Any: break;
  }
  return {};
}

}  // namespace

bool listener_hears(const ListenerTarget& listener, const ListenerTarget& sent) {
  using Kind = ListenerTarget::Kind;
  // Any on either side matches regardless of label. Otherwise the labels must be equal, and then
  // AnyLabel on either side or equal kinds match. For example, a listener on {AnyLabel, "main"}
  // hears {Webview, "main"}, but one on {Window, "main"} does not.
  if (listener.kind == Kind::Any || sent.kind == Kind::Any) return true;
  if (listener.label != sent.label) return false;
  return listener.kind == Kind::AnyLabel || sent.kind == Kind::AnyLabel || listener.kind == sent.kind;
}

std::string listen_script(const Listener& listener) {
  return bridge::page_function_call(protocol::event_internals_object, "listen",
                                    {listener.event, listener.id, listener.handler});
}

std::string unlisten_script(std::string_view event, std::uint32_t id) {
  return bridge::page_function_call(protocol::event_internals_object, "unregisterListener", {event, id});
}

// Payloads within max_inline_json_bytes go inline. Larger ones are stored in the queue, and the
// page gets only the returned data id to fetch them by.
std::string delivery_script(std::string_view event, const std::vector<std::uint32_t>& ids, std::string_view payload,
                            bridge::ChannelDataQueue& queue) {
  // The payload goes in as a JSON string the page parses, so that it means
  // what JSON means (an own "__proto__" member stays one).
  if (payload.size() <= bridge::max_inline_json_bytes)
    return bridge::page_function_call(protocol::event_internals_object, "deliver", {event, ids, payload});
  const std::uint32_t data_id = queue.store(bridge::JsonText{std::string(payload)});
  return bridge::page_function_call(protocol::event_internals_object, "deliverQueued", {event, ids, data_id});
}

ListenerTable::ListenerTable(IdSource next_id, ScriptRunner run_script, QueueSource queue)
    : next_id_(std::move(next_id)), run_script_(std::move(run_script)), queue_(std::move(queue)) {}

std::uint32_t ListenerTable::listen(std::string event, ListenerTarget target, std::string webview_label,
                                    std::uint32_t handler) {
  // next_id_ is called before the lock is taken, so concurrent listen calls reach the id source
  // unguarded.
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
    // Id, event and web view must all match, so a web view removes only its own listeners.
    removed = std::erase_if(listeners_, [&](const Listener& l) {
                return l.id == id && l.event == event && l.webview_label == webview_label;
              }) > 0;
  }
  // The page is told only when something was actually removed.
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
  // Sorting by id fixes both the order of ids within each delivery and the order in which web
  // views are reached.
  std::ranges::sort(hearing, {}, &Listener::id);
  // One delivery for each page, in the order of its first listener.
  std::vector<std::pair<std::string_view, std::vector<std::uint32_t>>> pages;
  for (const auto& listener : hearing) {
    // For example, matches with id 3 in A, 5 in B and 7 in A give A:[3,7] and then B:[5]. The
    // string_view keys point into hearing, which outlives pages.
    auto page = std::ranges::find(pages, listener.webview_label, &decltype(pages)::value_type::first);
    if (page == pages.end()) page = pages.insert(pages.end(), {listener.webview_label, {}});
    page->second.push_back(listener.id);
  }
  // No lock is held while scripts go to the pages.
  std::vector<std::string> gone;
  for (const auto& [webview, ids] : pages) {
    // A false result from run_script_ marks the web view as gone. queue_ is asked for a queue anew
    // for each web view.
    if (!run_script_(webview, delivery_script(event, ids, payload, queue_()))) gone.emplace_back(webview);
  }
  if (gone.empty()) return;
  // A web view that no longer exists keeps no listeners.
  std::lock_guard guard(lock_);
  // Every listener of a gone web view is erased, including any registered for it between the
  // delivery and this point.
  std::erase_if(listeners_, [&](const Listener& l) { return std::ranges::find(gone, l.webview_label) != gone.end(); });
}

void ListenerTable::emit(std::string_view event, const nlohmann::json& payload, const EventTarget& target) {
  // The payload is turned into JSON text once and shared by every web view's delivery.
  deliver(event, bridge::json_text(payload), listener_target_of(target));
}

std::vector<Listener> ListenerTable::listeners() const {
  std::lock_guard guard(lock_);
  // A copy is returned, taken under the lock.
  return listeners_;
}

}  // namespace velmora::shell::groups
