#include "velmora/shell/groups/event_page_script.hpp"

#include <fmt/format.h>

#include "velmora/shell/bridge/script_template.hpp"
#include "velmora/shell/groups/listener_page_names.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::groups {

// The listener store maps an event name to its listeners by id.
std::string event_page_script() {
  return fmt::format(R"js(const storeName = {};
  Object.defineProperty(window, {}, {{
    value: Object.freeze({{
      unregisterListener: function (event, id) {{
        const store = window[storeName];
        const listeners = store && Object.prototype.hasOwnProperty.call(store, event) ? store[event] : undefined;
        if (listeners) {{
          delete listeners[id];
        }}
      }}
    }}),
    writable: false,
    configurable: false
  }});)js",
                     bridge::js_string(listener_store_page_name), bridge::js_string(protocol::event_internals_object));
}

}  // namespace velmora::shell::groups
