/*
 * Builds the channel-world page script. The channel name and the four relay event names go in as
 * one JSON object, and the channel-text script, called with no arguments, is passed as the second
 * argument.
 */
#include "velmora/shell/bridge/channel_world_script.hpp"

#include "velmora/shell/bridge/json_text.hpp"
#include "velmora/shell/bridge/script_call.hpp"
#include "velmora/shell/bridge/scripts.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::bridge {

std::string channel_world_script() {
  const nlohmann::json values = {
      {"channel", protocol::message_channel_name},   {"offerEvent", protocol::relay_offer_event},
      {"askEvent", protocol::relay_ask_event},       {"callEvent", protocol::channel_call_event},
      {"replyEvent", protocol::channel_reply_event},
  };
  return call_page_script(scripts::channel_world, {json_text(values), call_page_script(scripts::channel_text, {})});
}

}  // namespace velmora::shell::bridge
