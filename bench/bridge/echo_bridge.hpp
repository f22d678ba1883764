#pragma once
// The two roads of the bare window. Each call names the answer it wants, and
// the answer comes with no work between the web view and the reply.

#include <webkit2/webkit2.h>

#include <cstddef>
#include <string_view>

namespace bridge_bench {

// The scheme the page POSTs to: bench://localhost/<answer>.
inline constexpr const char* echo_scheme = "bench";
// window.webkit.messageHandlers.<name>.postMessage("<answer>\n<body>") →
// Promise of the answer's text.
inline constexpr const char* echo_message_handler = "bench";

// "echo": the call's own body; "null": JSON null; "text-N": a JSON string of
// N bytes, quotes included (the page asks for the size of the shell's answer
// to the same call); "bytes-N": N zero bytes; "emit/<event>": JSON null, the
// body being the payload of an event the host delivers to the page (see
// deliver_event); "take-N": the event data kept under N, once.
struct Answer {
  enum Kind { echo, null, text, bytes, emit, take, unknown } kind = unknown;
  std::size_t size = 0;  // of a text or bytes answer, the id of a take
  std::string_view event{};
};
Answer read_answer(std::string_view name);
// The bytes of a null, text or bytes answer, as a new reference. Each is made
// once and kept, so that making answers stays out of the figures: on this
// kind of machine every fresh page of memory is dear.
GBytes* made_answer(const Answer& answer);

// The page's dispatcher, which the host's delivery script calls with the
// event data {"event": <event>, "id": 0, "payload": <payload>}.
inline constexpr const char* event_dispatcher = "__benchDispatch";
// As the shell delivers an event: a script evaluated in the page hands the
// event data to the dispatcher, inline up to the shell's own limit; larger
// data is kept and the script has the page take it back ("take-N").
void deliver_event(WebKitWebView* view, std::string_view event, GBytes* payload);
// The event data kept under `id`, now the caller's reference, or null; kept no more.
GBytes* take_event_data(std::size_t id);

void register_echo_scheme(WebKitWebContext* context);
void register_echo_messages(WebKitUserContentManager* content);

}  // namespace bridge_bench
