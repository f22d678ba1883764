#include "velmora/shell/bridge/channel_world_script.hpp"

#include <fmt/format.h>

#include "velmora/shell/bridge/script_template.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::bridge {

// The call and its reply are each one text (see channel_message.hpp), which
// crosses between the page's world and this one as it is. The relay is a
// node of this world's own making: listeners on it outlive document.open(),
// which drops those of the document and the window, and no script of the
// page is ever handed it. The document's origin is read here, where no
// script of the page reaches, for every call.
std::string channel_world_script() {
  return fmt::format(R"js((function () {{
  "use strict";
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers[{channel}];
  if (!channel) {{
    return;
  }}
  const relay = document.createElement("span");
  let handedOver = false;
  function offer() {{
    if (handedOver) {{
      return;
    }}
    // The page bridge cancels the offer it takes.
    handedOver = !document.dispatchEvent(new FocusEvent({offer}, {{ relatedTarget: relay, cancelable: true }}));
    if (handedOver) {{
      document.removeEventListener({ask}, offer);
    }}
  }}
  document.addEventListener({ask}, offer);
  offer();

  function answer(reply) {{
    relay.dispatchEvent(new CustomEvent({reply}, {{ detail: reply }}));
  }}
  relay.addEventListener({call}, function (event) {{
    const call = event.detail;
    if (typeof call !== "string") {{
      return;
    }}
    // A call the host leaves unanswered comes back as its id alone.
    const id = +call.slice(0, call.indexOf(" "));
    channel.postMessage(window.origin + "\n" + call).then(function (reply) {{
      answer(typeof reply === "string" ? reply : id);
    }}, function () {{
      answer(id);
    }});
  }});
}})();
)js",
                     fmt::arg("channel", js_string(protocol::message_channel_name)),
                     fmt::arg("offer", js_string(protocol::relay_offer_event)),
                     fmt::arg("ask", js_string(protocol::relay_ask_event)),
                     fmt::arg("call", js_string(protocol::channel_call_event)),
                     fmt::arg("reply", js_string(protocol::channel_reply_event)));
}

}  // namespace velmora::shell::bridge
