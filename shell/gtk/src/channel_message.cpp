#include "velmora/shell/gtk/channel_message.hpp"

#include <memory>

#include "velmora/shell/bridge/json_text.hpp"

namespace velmora::shell::gtk {
namespace {

struct TextRelease {
  void operator()(char* text) const { g_free(text); }
};

std::vector<std::uint8_t> decode_base64(std::string_view text) {
  // g_base64_decode wants its input ended by a NUL.
  const std::string ended(text);
  gsize size = 0;
  std::unique_ptr<guchar, void (*)(gpointer)> bytes(g_base64_decode(ended.c_str(), &size), g_free);
  return {bytes.get(), bytes.get() + size};
}

}  // namespace

std::vector<std::uint8_t> ChannelMessage::body() const {
  if (call_.body_in_base64) return decode_base64(call_.body);
  return {call_.body.begin(), call_.body.end()};
}

std::expected<ChannelMessage, bridge::UnreadableCall> read_channel_message(JSCValue* message) {
  if (!jsc_value_is_string(message))
    return std::unexpected(bridge::UnreadableCall{std::nullopt, "the call is no text"});
  // The string's UTF-8 text, whole: it may hold NULs.
  Bytes text(jsc_value_to_string_as_bytes(message));
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(text.get(), &size));
  auto call = bridge::read_channel_call(data == nullptr ? std::string_view() : std::string_view(data, size));
  if (!call) return std::unexpected(call.error());
  return ChannelMessage(std::move(text), std::move(*call));
}

JSCValue* channel_reply(JSCContext* context, std::uint32_t id, const runtime::IpcResponse& response) {
  const auto& body = response.body;
  std::string_view tail(reinterpret_cast<const char*>(body.data()), body.size());
  std::unique_ptr<char, TextRelease> made;
  if (bridge::channel_reply_is_bytes(response)) {
    made.reset(g_base64_encode(body.data(), body.size()));
    tail = made.get();
  } else if (!bridge::is_valid_utf8(tail)) {
    // A string cannot be made of text that is not UTF-8: what does not decode
    // reads as U+FFFD, as the scheme road's decoder reads it.
    made.reset(g_utf8_make_valid(tail.data(), static_cast<gssize>(tail.size())));
    tail = made.get();
  }
  std::string text;
  text.reserve(bridge::channel_reply_head_size(response) + tail.size());
  bridge::append_channel_reply_head(text, id, response);
  text += tail;
  // The string is made of the text at once, so it needs no copy of its own.
  Bytes data(g_bytes_new_static(text.data(), text.size()));
  return jsc_value_new_string_from_bytes(context, data.get());
}

}  // namespace velmora::shell::gtk
