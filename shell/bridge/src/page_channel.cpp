/*
 * Turns a channel message into a script that delivers it to the page. Small JSON text or bytes go
 * inline to the page's runCallbackWithJson. Larger ones are stored in the ChannelDataQueue, and
 * the page is told to fetch them by data id. PageChannel binds a channel id, a queue pointer and
 * an evaluator so that send needs only the message, which means the queue must outlive the
 * channel.
 */
#include "velmora/shell/bridge/page_channel.hpp"

#include "velmora/shell/bridge/json_text.hpp"
#include "velmora/shell/bridge/script_call.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::bridge {
namespace {

// The message goes in as a JSON string the page parses, so that it means what
// JSON means (an own "__proto__" member stays one).
std::string run_callback_script(std::uint32_t channel_id, std::string_view json) {
  // The JSON text becomes a JSON string argument, so it is encoded twice: {"a":1} arrives as
  // "{\"a\":1}".
  return page_function_call(protocol::internals_object, "runCallbackWithJson", {channel_id, json});
}

std::string fetch_script(std::uint32_t channel_id, std::uint32_t data_id) {
  // The data id goes first and the channel id second, the reverse of the callback call's order.
  return page_function_call(protocol::internals_object, "fetchChannelData", {data_id, channel_id});
}

}  // namespace

std::string channel_delivery_script(std::uint32_t channel_id, const ChannelMessage& message, ChannelDataQueue& queue) {
  if (const auto* json = std::get_if<nlohmann::json>(&message)) {
    std::string text = json_text(*json);
    // The limit is checked against the text already written. That same text is what gets stored,
    // so the page fetches exactly what would have gone inline.
    if (text.size() <= max_inline_json_bytes) return run_callback_script(channel_id, text);
    return fetch_script(channel_id, queue.store(JsonText{std::move(text)}));
  }
  const auto& bytes = std::get<std::vector<std::uint8_t>>(message);
  // Small byte payloads go as a JSON array of numbers: bytes {1, 2} become "[1,2]", which is then
  // passed as a JSON string.
  if (bytes.size() <= max_inline_raw_bytes) return run_callback_script(channel_id, json_text(nlohmann::json(bytes)));
  // Larger byte payloads are stored as they are, under a fresh data id.
  return fetch_script(channel_id, queue.store(bytes));
}

PageChannel::PageChannel(std::uint32_t id, ChannelDataQueue& queue, ScriptEvaluator evaluate)
    : id_(id), queue_(&queue), evaluate_(std::move(evaluate)) {}

void PageChannel::send(const ChannelMessage& message) const {
  evaluate_(channel_delivery_script(id_, message, *queue_));
}

}  // namespace velmora::shell::bridge
