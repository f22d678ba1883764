#pragma once
// Every name the shell and the page agree on: headers, schemes, the message
// channel, the page-side internals objects and the channel group. The page
// scripts have them substituted in, so each lives here only.

#include <string_view>

namespace velmora::shell::protocol {

// The page-bridge scheme and the shell's asset scheme.
inline constexpr const char* ipc_scheme = "ipc";
inline constexpr const char* asset_scheme = "casement";
// The shell's own asset address, which counts as local too.
inline constexpr std::string_view asset_address_origin = "casement://localhost";

// The headers of a page call and of its answer.
inline constexpr std::string_view ipc_status_header = "Casement-Ipc-Status";
inline constexpr std::string_view callback_header = "Casement-Callback";
inline constexpr std::string_view error_callback_header = "Casement-Error";
inline constexpr std::string_view invoke_key_header = "Casement-Invoke-Key";
inline constexpr std::string_view channel_id_header = "Casement-Channel-Id";
// The page scripts' mark on a request body that is safe to read.
inline constexpr std::string_view body_guard_header = "Casement-Body-Guard";

// The message channel: window.webkit.messageHandlers.<name>, present only in
// a script world of the shell's own, which the page's scripts cannot enter.
// Only the window's own document reaches it.
inline constexpr const char* message_channel_name = "casementIpc";
inline constexpr const char* message_channel_world = "casement";
// The same channel in the page's world, where every frame sees it: the host
// answers there only a call that names the session the window's document
// last gave through the channel above.
inline constexpr const char* direct_channel_name = "casementIpcDirect";
// Dispatched on the document by the page bridge; detail: one text, the
// document's session line, the head line "<callback> <error> <j|b> <invoke
// key> <encoded command>[ <the page's headers as JSON>]" and the body after
// it (bytes in base64). The direct channel takes the same text.
inline constexpr std::string_view channel_call_event = "casement-ipc-call";
// Dispatched back for each answered call; detail: one text, the head line
// "<id> <status> <reply status|-> <b|t> <content type>", or "<id>" alone for
// a served call's JSON answer, and the body after it. The direct channel
// replies with the same text, or with an empty one when it does not hold
// the call's session.
inline constexpr std::string_view channel_reply_event = "casement-ipc-reply";

// The page-side objects the shell's scripts define on the window.
inline constexpr std::string_view internals_object = "__CASEMENT_INTERNALS__";
inline constexpr std::string_view event_internals_object = "__CASEMENT_EVENT_INTERNALS__";

// The shell's own group: the page fetches through it, once, a message that
// was too large to hand to a page channel inline.
inline constexpr std::string_view channel_group_name = "__casement_channel__";
inline constexpr std::string_view channel_fetch_key = "plugin:__casement_channel__|fetch";

}  // namespace velmora::shell::protocol
