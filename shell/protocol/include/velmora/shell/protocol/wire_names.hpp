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
// The mark of a call the page bridge built itself, whose body is therefore
// one WebKit can hand over (text or bytes, never a Blob); no script of the
// page ever learns it.
inline constexpr std::string_view body_guard_header = "Casement-Body-Guard";

// The message channel: window.webkit.messageHandlers.<name>, present only in
// a script world of the shell's own, which the page's scripts cannot enter,
// and only in the main frame.
inline constexpr const char* message_channel_name = "casementIpc";
inline constexpr const char* message_channel_world = "casement";
// Between the page's world and the shell's, calls and replies travel as
// events on a node of the shell's world, the relay, that no script of the
// page is handed. At document start the shell's world offers it with a focus
// event on the document whose related target it is; the page bridge asks for
// it in turn, in case it started second, and takes the first offer by
// cancelling it.
inline constexpr std::string_view relay_offer_event = "casement-relay-offer";
inline constexpr std::string_view relay_ask_event = "casement-relay-ask";
// Dispatched on the relay by the page bridge; detail: the call's text. The
// shell's world puts the document's origin line before it and posts it.
inline constexpr std::string_view channel_call_event = "casement-ipc-call";
// Dispatched back on the relay for each answered call; detail: the reply's text.
inline constexpr std::string_view channel_reply_event = "casement-ipc-reply";

// The page-side objects the shell's scripts define on the window.
inline constexpr std::string_view internals_object = "__CASEMENT_INTERNALS__";
inline constexpr std::string_view event_internals_object = "__CASEMENT_EVENT_INTERNALS__";

// The shell's own group: the page fetches through it, once, a message that
// was too large to hand to a page channel inline.
inline constexpr std::string_view channel_group_name = "__casement_channel__";
inline constexpr std::string_view channel_fetch_key = "plugin:__casement_channel__|fetch";

}  // namespace velmora::shell::protocol
