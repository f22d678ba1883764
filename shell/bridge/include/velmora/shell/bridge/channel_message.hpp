#pragma once
// The page's message-channel road, without the toolkit: the call the shell's
// channel script posts (one text, below) read into the same request the
// scheme road makes, and the handler's answer written into the text the
// script hands back to the page.

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/shell/runtime/ipc_message.hpp"

namespace velmora::shell::bridge {

// The text the shell's channel script posts, in lines:
//   the calling document's origin, as the shell's own script world reads it
//     (visible ASCII, at most max_channel_origin_size characters): no script
//     of the page can post to that world's channel or change what it reads;
//   the head: "<callback id> <error callback id> <j|b> <invoke key>
//     <percent-encoded command key>", and after one more blank the page's
//     own headers as a JSON object of texts, if it gave any; "b" says the
//     body is bytes in base64, "j" that it is JSON text; the command key
//     may be empty;
//   the body, to the end.
// The head carries what the scheme road's request carries in its headers
// and path, in a fraction of the text.
inline constexpr std::size_t max_channel_origin_size = 1024;
struct ChannelCallText {
  // Views of the text read.
  std::string_view origin;
  std::string_view callback;  // the callback id, which the reply names
  std::string_view error;     // the error callback id
  std::string_view invoke_key;
  std::string_view path;
  std::string_view body;
  std::uint32_t id = 0;  // the callback id's value
  bool body_in_base64 = false;
  // The page's own headers, in the order of their names, without any of
  // the names the bridge gives itself.
  std::vector<runtime::IpcHeader> page_headers;
};
// A text that is not a call: why, and the call's id when that much could be
// read, so that the call is still answered.
struct UnreadableCall {
  std::optional<std::uint32_t> id;
  std::string_view reason;
};
std::expected<ChannelCallText, UnreadableCall> read_channel_call(std::string_view text);
// The answer to a call that could not be read, as the scheme road answers a
// malformed call: status 500 and the reason as plain text.
runtime::IpcResponse unreadable_call_response(const UnreadableCall& call);

// The request the scheme road makes of the same call, as views of the call
// and of the label: the origin, the content type, the invoke key and the two
// ids, then the page's own headers. It holds views of itself, so it stays
// where it is made.
class ChannelRequest {
 public:
  ChannelRequest(const ChannelCallText& call, std::string_view webview_label);
  ChannelRequest(const ChannelRequest&) = delete;
  ChannelRequest& operator=(const ChannelRequest&) = delete;

  const runtime::IpcRequest& request() const { return request_; }

 private:
  std::array<runtime::IpcHeaderView, 5> bridge_headers_;
  std::vector<runtime::IpcHeaderView> with_page_headers_;  // only when the page gave some
  runtime::IpcRequest request_;
};

// Appends the reply text's head line for call `id`, its newline included:
// "<id> <status> <reply status, or - for none> <b|t> <content type>", or
// "<id>" alone for what most calls get, a served call's JSON answer (200,
// "ok", application/json); the body follows it, in base64 when the head
// says "b".
void append_channel_reply_head(std::string& text, std::uint32_t id, const runtime::IpcResponse& response);
// The most the head line can take.
std::size_t channel_reply_head_size(const runtime::IpcResponse& response);
// Whether the answer goes to the page as bytes (in base64) rather than as text.
bool channel_reply_is_bytes(const runtime::IpcResponse& response);

// encodeURIComponent: UTF-8 bytes outside A-Z a-z 0-9 - _ . ! ~ * ' ( ) as %XX.
std::string encode_uri_component(std::string_view text);

}  // namespace velmora::shell::bridge
