#pragma once
// The event listeners the pages registered, and the delivery of events to
// them: one script for each page that has listeners of the event, which
// runs the page's listener dispatcher for each of them (scripts/events.js),
// handing the event to the listener's handler if the page still holds it.

#include <cstdint>
#include <expected>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "velmora/shell/bridge/channel_data_queue.hpp"
#include "velmora/shell/groups/event_emitter.hpp"
#include "velmora/shell/runtime/runtime.hpp"

namespace velmora::shell::groups {

// What a listener hears besides events sent to every listener: events sent
// to its label as a window (Window), as a web view (Webview) or as either
// (AnyLabel). An Any listener hears every event of its name.
struct ListenerTarget {
  enum class Kind { Any, AnyLabel, Window, Webview };
  Kind kind = Kind::Any;
  std::string label;
  bool operator==(const ListenerTarget&) const = default;
};

// Whether a listener registered for `listener` hears an event sent to `sent`.
bool listener_hears(const ListenerTarget& listener, const ListenerTarget& sent);

struct Listener {
  std::uint32_t id = 0;
  std::string event;
  ListenerTarget target;
  std::string webview_label;  // the page that registered it
  std::uint32_t handler = 0;  // the page's callback id
};

class ListenerTable final : public EventEmitter {
 public:
  // The application's listener counter: 0 for the first listener of any page.
  using IdSource = std::function<std::uint32_t()>;
  using ScriptRunner = std::function<std::expected<void, runtime::RuntimeError>(std::string_view webview_label,
                                                                                std::string_view script)>;
  // The queue for payloads too large to hand to a page inline.
  using QueueSource = std::function<bridge::ChannelDataQueue&()>;

  ListenerTable(IdSource next_id, ScriptRunner run_script, QueueSource queue);

  // Records the listener, runs the script that adds it to its page's store
  // and gives its id.
  std::uint32_t listen(std::string event, ListenerTarget target, std::string webview_label, std::uint32_t handler);

  // Removes the page's own listener `id` of `event`, on both sides; another
  // page's listener is left alone. Reports whether one was removed.
  bool unlisten(std::string_view event, std::uint32_t id, std::string_view webview_label);

  // Delivers the payload, JSON text, to every listener of `event` that hears
  // `target`, in id order.
  void deliver(std::string_view event, std::string_view payload, const ListenerTarget& target);

  void emit(std::string_view event, const nlohmann::json& payload, const EventTarget& target) override;

  std::vector<Listener> listeners() const;

 private:
  IdSource next_id_;
  ScriptRunner run_script_;
  QueueSource queue_;
  mutable std::mutex lock_;
  std::vector<Listener> listeners_;
};

// The scripts the table runs in a page.
std::string listen_script(const Listener& listener);
std::string unlisten_script(std::string_view event, std::uint32_t id);
// One delivery of the payload, JSON text, to the listeners `ids` of one page,
// which hear it in that order: inline below the page channels' limit,
// otherwise through `queue` and the page's one fetch of it.
std::string delivery_script(std::string_view event, const std::vector<std::uint32_t>& ids, std::string_view payload,
                            bridge::ChannelDataQueue& queue);

}  // namespace velmora::shell::groups
