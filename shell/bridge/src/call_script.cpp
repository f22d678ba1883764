/*
 * Builds the page script that carries calls to the bridge. The wire names, keys, body guard and
 * IPC address go in as one JSON object and are never spliced into script text. The call script is
 * called with three arguments: that object, the message-processing script, and the channel-text
 * script.
 */
#include "velmora/shell/bridge/call_script.hpp"

#include <fmt/format.h>

#include "velmora/shell/bridge/json_text.hpp"
#include "velmora/shell/bridge/script_call.hpp"
#include "velmora/shell/bridge/scripts.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::bridge {

std::string_view message_processing_script() { return scripts::message_processing; }

// The message-processing script is passed on as given, so it must already be a JS expression. The
// channel-text script is called with no arguments, and that call becomes the call script's third
// argument.
std::string render_call_script(const CallScriptValues& values) {
  const nlohmann::json given = {
      {"internals", protocol::internals_object},
      {"osName", values.os_name},
      {"channelFetchKey", values.channel_fetch_key},
      {"invokeKey", values.invoke_key},
      {"bodyGuard", values.body_guard},
      {"callEvent", protocol::channel_call_event},
      {"replyEvent", protocol::channel_reply_event},
      {"relayOfferEvent", protocol::relay_offer_event},
      {"relayAskEvent", protocol::relay_ask_event},
      {"ipcAddress", fmt::format("{}://localhost/", protocol::ipc_scheme)},
      {"channelIdHeader", protocol::channel_id_header},
      {"callbackHeader", protocol::callback_header},
      {"errorHeader", protocol::error_callback_header},
      {"invokeKeyHeader", protocol::invoke_key_header},
      {"bodyGuardHeader", protocol::body_guard_header},
      {"ipcStatusHeader", protocol::ipc_status_header},
  };
  return call_page_script(
      scripts::call, {json_text(given), values.message_processing_script, call_page_script(scripts::channel_text, {})});
}

}  // namespace velmora::shell::bridge
