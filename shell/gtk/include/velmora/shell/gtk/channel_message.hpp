#pragma once
// The page's message-channel road on JavaScriptCore values: the call the
// shell's channel script posts read out of its value, and the answer
// written into the value the script hands back to the page. What the call
// and the answer mean is the bridge's (velmora/shell/bridge/channel_message.hpp).

#include <jsc/jsc.h>

#include <optional>
#include <string>

#include "velmora/shell/runtime/ipc_message.hpp"

namespace velmora::shell::gtk {

// Empty for a message that is not a well-formed call (it is dropped).
// `origin` is the serialized origin of the calling web view's page.
std::optional<runtime::IpcRequest> read_channel_message(JSCValue* message, std::string origin,
                                                        std::string webview_label);

// {status, ipcStatus, contentType, text | bytes}: a byte answer in base64,
// any other as text. The caller owns the value.
JSCValue* channel_reply(JSCContext* context, const runtime::IpcResponse& response);

}  // namespace velmora::shell::gtk
