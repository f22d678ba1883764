#pragma once
// The message channel's one door: a script in the shell's own script world,
// in the main frame only, that carries calls between the page's document
// and the channel. The page hands a call over as an event on its document,
// which no script of another frame's origin can dispatch there.

#include <string>
#include <string_view>

namespace velmora::shell {

// Dispatched on the document by the page bridge; detail: {id, cmd, headers,
// text | bytes} (bytes in base64).
inline constexpr std::string_view channel_call_event = "casement-ipc-call";
// Dispatched back for each answered call; detail: {id, status, ipcStatus,
// contentType, text | bytes}.
inline constexpr std::string_view channel_reply_event = "casement-ipc-reply";

std::string channel_world_script();

}  // namespace velmora::shell
