#pragma once
// The page's message-channel road: its JSON message turned into the same
// request value the scheme road makes, and the handler's answer turned into
// the script that hands it to the page's callback.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "velmora/shell/ipc_message.hpp"

namespace velmora::shell::gtk {

struct ChannelMessage {
  IpcRequest request;
  std::uint64_t callback_id = 0;
  std::uint64_t error_id = 0;
};

// Empty for a message that is not a well-formed call (it is dropped).
// `origin` is the serialized origin of the calling web view's page.
std::optional<ChannelMessage> read_channel_message(std::string_view text, std::string origin,
                                                   std::string webview_label);

// The script that runs the success or failure callback with the answer.
std::string channel_reply_script(const ChannelMessage& message, const IpcResponse& response);

// encodeURIComponent: UTF-8 bytes outside A-Z a-z 0-9 - _ . ! ~ * ' ( ) as %XX.
std::string encode_uri_component(std::string_view text);

// The origin the page bridge reports for a page address.
std::string page_origin(std::string_view page_address);

}  // namespace velmora::shell::gtk
