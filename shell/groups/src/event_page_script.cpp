/*
 * Builds the event page script by calling the bundled events script with one JSON object of names:
 * the internals object, the event internals object, and the page names of the listener store and
 * the listener dispatcher.
 */
#include "velmora/shell/groups/event_page_script.hpp"

#include "velmora/shell/bridge/json_text.hpp"
#include "velmora/shell/bridge/script_call.hpp"
#include "velmora/shell/groups/listener_page_names.hpp"
#include "velmora/shell/groups/scripts.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::groups {

std::string event_page_script() {
  const nlohmann::json values = {{"internals", protocol::internals_object},
                                 {"eventInternals", protocol::event_internals_object},
                                 {"storeName", listener_store_page_name},
                                 {"dispatcherName", listener_dispatcher_page_name}};
  return bridge::call_page_script(scripts::events, {bridge::json_text(values)});
}

}  // namespace velmora::shell::groups
