#include "velmora/shell/gtk/channel_message.hpp"

#include <memory>

#include "velmora/shell/bridge/channel_message.hpp"
#include "velmora/shell/bridge/json_text.hpp"

namespace velmora::shell::gtk {
namespace {

struct TextRelease {
  void operator()(char* text) const { g_free(text); }
};

struct BytesRelease {
  void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};
using Bytes = std::unique_ptr<GBytes, BytesRelease>;

std::vector<std::uint8_t> decode_base64(std::string_view text) {
  // g_base64_decode wants its input ended by a NUL.
  const std::string ended(text);
  gsize size = 0;
  std::unique_ptr<guchar, void (*)(gpointer)> bytes(g_base64_decode(ended.c_str(), &size), g_free);
  return {bytes.get(), bytes.get() + size};
}

}  // namespace

std::optional<ChannelMessage> read_channel_message(JSCValue* message, std::string origin, std::string webview_label) {
  if (!jsc_value_is_string(message)) return std::nullopt;
  // The string's UTF-8 text, whole: it may hold NULs.
  Bytes bytes(jsc_value_to_string_as_bytes(message));
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
  auto call = bridge::read_channel_call(data == nullptr ? std::string_view() : std::string_view(data, size));
  if (!call) return std::nullopt;
  std::vector<std::uint8_t> body = call->body_in_base64
                                       ? decode_base64(call->body)
                                       : std::vector<std::uint8_t>(call->body.begin(), call->body.end());
  const std::uint32_t id = call->id;
  std::string session(call->session);
  return ChannelMessage{.request = bridge::channel_request(bridge::ChannelCall{.path = std::string(call->path),
                                                                               .headers = std::move(call->headers),
                                                                               .body = std::move(body)},
                                                           std::move(origin), std::move(webview_label)),
                        .id = id,
                        .session = std::move(session)};
}

JSCValue* channel_reply(JSCContext* context, std::uint32_t id, const runtime::IpcResponse& response) {
  std::string text = bridge::channel_reply_head(id, response);
  const auto& body = response.body;
  const std::string_view body_text(reinterpret_cast<const char*>(body.data()), body.size());
  if (bridge::channel_reply_is_bytes(response)) {
    std::unique_ptr<char, TextRelease> base64(g_base64_encode(body.data(), body.size()));
    text += base64.get();
  } else if (bridge::is_valid_utf8(body_text)) {
    text.reserve(text.size() + body_text.size());
    text += body_text;
  } else {
    // A string cannot be made of text that is not UTF-8: what does not decode
    // reads as U+FFFD, as the scheme road's decoder reads it.
    std::unique_ptr<char, TextRelease> valid(g_utf8_make_valid(body_text.data(), static_cast<gssize>(body_text.size())));
    text += valid.get();
  }
  // The string is made of the text at once, so it needs no copy of its own.
  Bytes data(g_bytes_new_static(text.data(), text.size()));
  return jsc_value_new_string_from_bytes(context, data.get());
}

}  // namespace velmora::shell::gtk
