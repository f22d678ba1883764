#pragma once
// The two roads of the bare window, each answering with no work between the
// web view and the reply.

#include <webkit2/webkit2.h>

namespace bridge_bench {

// The scheme the page POSTs to: bench://localhost/<what>.
inline constexpr const char* echo_scheme = "bench";
// window.webkit.messageHandlers.<name>.postMessage(text) → Promise of text.
inline constexpr const char* echo_message_handler = "bench";

void register_echo_scheme(WebKitWebContext* context);
void register_echo_messages(WebKitUserContentManager* content);

}  // namespace bridge_bench
