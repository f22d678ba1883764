#pragma once
// The page's message-channel road on JavaScriptCore values: the call the
// shell's channel script posts read out of its text, and the answer written
// into the text the script hands back to the page. What the call
// and the answer mean is the bridge's (velmora/shell/bridge/channel_message.hpp).

#include <jsc/jsc.h>

#include <cstdint>
#include <optional>
#include <string>

#include "velmora/shell/runtime/ipc_message.hpp"

namespace velmora::shell::gtk {

// A call read out of the channel's message, the id its reply names and the
// session of the document that sent it.
struct ChannelMessage {
  runtime::IpcRequest request;
  std::uint32_t id = 0;
  std::string session;
};

// Empty for a message that is not a well-formed call (it is dropped).
// `origin` is the serialized origin of the calling web view's page.
std::optional<ChannelMessage> read_channel_message(JSCValue* message, std::string origin, std::string webview_label);

// The reply text to call `id`: its head line, then the answer's body, in
// base64 when it is bytes. The caller owns the value.
JSCValue* channel_reply(JSCContext* context, std::uint32_t id, const runtime::IpcResponse& response);

}  // namespace velmora::shell::gtk
