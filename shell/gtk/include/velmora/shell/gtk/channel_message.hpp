#pragma once
// The page's message-channel road: the call the shell's channel script posts
// ({cmd, headers, text | bytes}, bytes in base64) turned into the same
// request the scheme road makes, and the handler's answer turned into the
// value the script hands back to the page.

#include <jsc/jsc.h>

#include <optional>
#include <string>
#include <string_view>

#include "velmora/shell/runtime/ipc_message.hpp"

namespace velmora::shell::gtk {

// Empty for a message that is not a well-formed call (it is dropped).
// `origin` is the serialized origin of the calling web view's page.
std::optional<runtime::IpcRequest> read_channel_message(JSCValue* message, std::string origin,
                                                        std::string webview_label);

// {status, ipcStatus, contentType, text | bytes}: a byte answer in base64,
// any other as text. The caller owns the value.
JSCValue* channel_reply(JSCContext* context, const runtime::IpcResponse& response);

// encodeURIComponent: UTF-8 bytes outside A-Z a-z 0-9 - _ . ! ~ * ' ( ) as %XX.
std::string encode_uri_component(std::string_view text);

// The origin the page bridge reports for a page address.
std::string page_origin(std::string_view page_address);

}  // namespace velmora::shell::gtk
