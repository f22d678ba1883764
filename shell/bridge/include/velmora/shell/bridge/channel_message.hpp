#pragma once
// The page's message-channel road, without the toolkit: the call the shell's
// channel script posts ({cmd, headers, text | bytes}) turned into the same
// request the scheme road makes, and the handler's answer turned into the
// fields of the value the script hands back to the page.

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

// encodeURIComponent: UTF-8 bytes outside A-Z a-z 0-9 - _ . ! ~ * ' ( ) as %XX.
std::string encode_uri_component(std::string_view text);

// The origin the page bridge reports for a page address.
std::string page_origin(std::string_view page_address);

}  // namespace velmora::shell::bridge
