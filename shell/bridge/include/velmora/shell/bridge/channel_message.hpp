#pragma once
// The page's message-channel road, without the toolkit: the call the shell's
// channel script posts (one text, below) turned into the same
// request the scheme road makes, and the handler's answer turned into the
// fields of the value the script hands back to the page.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/shell/runtime/ipc_message.hpp"

namespace velmora::shell::bridge {

// A call as read out of the channel's message, its body whole (bytes
// already decoded from base64).
struct ChannelCall {
  std::string path;  // the percent-encoded command key, as the scheme road's path
  std::vector<runtime::IpcHeader> headers;
  std::vector<std::uint8_t> body;
};

// `origin` is the serialized origin of the calling web view's page.
runtime::IpcRequest channel_request(ChannelCall call, std::string origin, std::string webview_label);

// The text the page bridge posts, in lines:
//   the calling document's session (visible ASCII, at most
//     max_channel_session_size characters);
//   the head: "<callback id> <error callback id> <j|b> <invoke key>
//     <percent-encoded command key>", and after one more blank the page's
//     own headers as a JSON object of texts, if it gave any; "b" says the
//     body is bytes in base64, "j" that it is JSON text;
//   the body, to the end.
// The head carries what the scheme road's request carries in its headers
// and path, in a fraction of the text. Empty for any other text.
inline constexpr std::size_t max_channel_session_size = 64;
struct ChannelCallText {
  std::string_view session;  // within the text read
  std::uint32_t id = 0;      // the callback id, which the reply names
  std::string_view path;     // within the text read
  // The page's headers, in the order of their names, then the content type,
  // the two callback ids and the invoke key as the scheme road names them.
  std::vector<runtime::IpcHeader> headers;
  bool body_in_base64 = false;
  std::string_view body;  // within the text read
};
std::optional<ChannelCallText> read_channel_call(std::string_view text);
// The session line alone, read before anything else of the text; empty when
// the text has none.
std::string_view channel_session_of(std::string_view text);

// The reply text's head line for call `id`, its newline included:
// "<id> <status> <reply status, or - for none> <b|t> <content type>"; the
// body follows it, in base64 when the head says "b".
std::string channel_reply_head(std::uint32_t id, const runtime::IpcResponse& response);
// Whether the answer goes to the page as bytes (in base64) rather than as text.
bool channel_reply_is_bytes(const runtime::IpcResponse& response);

// encodeURIComponent: UTF-8 bytes outside A-Z a-z 0-9 - _ . ! ~ * ' ( ) as %XX.
std::string encode_uri_component(std::string_view text);

// The origin the page bridge reports for a page address.
std::string page_origin(std::string_view page_address);

}  // namespace velmora::shell::bridge
