// The bare window's events, on the roads the shell's take: the emit came up
// the scheme; a script evaluated in the page hands the event data to the
// page's dispatcher, or, past the shell's inline limit, has the page fetch
// the data back over the scheme first.

#include <map>
#include <string>

#include "echo_bridge.hpp"
#include "velmora/shell/bridge/page_channel.hpp"

namespace bridge_bench {
namespace {

std::map<std::size_t, GBytes*>& kept_data() {
  static std::map<std::size_t, GBytes*> kept;
  return kept;
}

GBytes* bytes_of(std::string text) {
  auto* held = new std::string(std::move(text));
  return g_bytes_new_with_free_func(
      held->data(), held->size(), [](void* text) { delete static_cast<std::string*>(text); }, held);
}

std::string delivery_script(std::string event_data) {
  const std::string dispatch = std::string("(function () { const dispatch = window.") + event_dispatcher + "; ";
  if (event_data.size() <= velmora::shell::bridge::max_inline_json_bytes)
    return dispatch + R"(if (typeof dispatch === "function") { dispatch()" + event_data + "); } })();";
  static std::size_t next_id = 0;
  const std::size_t id = next_id++;
  kept_data()[id] = bytes_of(std::move(event_data));
  // A call as the page makes any other: a POST with an empty JSON object.
  return dispatch + R"(if (typeof dispatch !== "function") { return; } fetch(")" + echo_scheme + "://localhost/take-" +
         std::to_string(id) + R"(", { method: "POST", body: "{}", headers: { "Content-Type": "application/json" } }))" +
         ".then(response => response.json()).then(dispatch, console.error); })();";
}

}  // namespace

void deliver_event(WebKitWebView* view, std::string_view event, GBytes* payload) {
  gsize size = 0;
  const auto* text = static_cast<const char*>(g_bytes_get_data(payload, &size));
  // The keys in the order the shell writes them.
  std::string event_data = "{\"event\":\"";
  event_data.reserve(event_data.size() + event.size() + size + 32);
  event_data.append(event);
  event_data += "\",\"id\":0,\"payload\":";
  if (size == 0)
    event_data += "null";
  else
    event_data.append(text, size);
  event_data.push_back('}');
  const std::string script = delivery_script(std::move(event_data));
  webkit_web_view_evaluate_javascript(view, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

GBytes* take_event_data(std::size_t id) {
  auto node = kept_data().extract(id);
  return node.empty() ? nullptr : node.mapped();
}

}  // namespace bridge_bench
