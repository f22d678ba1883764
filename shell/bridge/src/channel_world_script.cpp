#include "velmora/shell/bridge/channel_world_script.hpp"

#include <fmt/format.h>

#include "velmora/shell/bridge/script_template.hpp"
#include "velmora/shell/protocol/wire_names.hpp"
#include "velmora/shell/runtime/runtime_window_spec.hpp"

namespace velmora::shell::bridge {

// The call and its reply are each one text (see channel_message.hpp), which
// crosses between the page's world and this one as it is; the host reads the
// call, so nothing but a string goes on to the channel.
std::string channel_world_script() {
  return fmt::format(R"js((function () {{
  "use strict";
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers[{channel}];
  if (!channel) {{
    return;
  }}
  document.addEventListener({call}, function (event) {{
    const call = event.detail;
    if (typeof call !== "string") {{
      return;
    }}
    channel.postMessage(call).then(function (reply) {{
      // An unanswered call (a wrong key) gets no reply at all.
      if (typeof reply === "string") {{
        document.dispatchEvent(new CustomEvent({reply}, {{ detail: reply }}));
      }}
    }}, function () {{}});
  }});
}})();
)js",
                     fmt::arg("channel", js_string(protocol::message_channel_name)),
                     fmt::arg("call", js_string(protocol::channel_call_event)),
                     fmt::arg("reply", js_string(protocol::channel_reply_event)));
}

}  // namespace velmora::shell::bridge
