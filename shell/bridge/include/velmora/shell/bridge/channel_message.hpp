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
  std::string cmd;
  std::vector<runtime::IpcHeader> headers;
  std::vector<std::uint8_t> body;
};

// `origin` is the serialized origin of the calling web view's page.
runtime::IpcRequest channel_request(ChannelCall call, std::string origin, std::string webview_label);

// The text the page bridge posts: the calling document's session line
// (visible ASCII, at most max_channel_session_size characters), a head line
// of JSON, {"id": the call's callback id, "cmd": its key, "headers": {name:
// text}, "bytes": true when the body is in base64}, then the body. Empty for
// any other text.
inline constexpr std::size_t max_channel_session_size = 64;
struct ChannelCallText {
  std::string_view session;  // within the text read
  std::uint32_t id = 0;
  std::string cmd;
  std::vector<runtime::IpcHeader> headers;
  bool body_in_base64 = false;
  std::string_view body;  // within the text read
};
std::optional<ChannelCallText> read_channel_call(std::string_view text);
// The session line alone, read before anything else of the text; empty when
// the text has none.
std::string_view channel_session_of(std::string_view text);

// {status, ipcStatus, contentType, text | bytes}: a byte answer goes to the
// page in base64, any other as text.
struct ChannelReplyFields {
  int status = 0;
  std::optional<std::string> ipc_status;
  const std::string& content_type;
  bool body_is_bytes = false;
  const std::vector<std::uint8_t>& body;
};
ChannelReplyFields channel_reply_fields(const runtime::IpcResponse& response);

// The reply text's head line for call `id`, its newline included:
// {"id", "status", "ipcStatus", "contentType", "bytes"}; the body (in base64
// when "bytes" is true) follows it.
std::string channel_reply_head(std::uint32_t id, const ChannelReplyFields& fields);

// encodeURIComponent: UTF-8 bytes outside A-Z a-z 0-9 - _ . ! ~ * ' ( ) as %XX.
std::string encode_uri_component(std::string_view text);

// The origin the page bridge reports for a page address.
std::string page_origin(std::string_view page_address);

}  // namespace velmora::shell::bridge
