#include "velmora/shell/bridge/channel_world_script.hpp"

#include <fmt/format.h>

#include "velmora/shell/bridge/script_template.hpp"
#include "velmora/shell/protocol/wire_names.hpp"
#include "velmora/shell/runtime/runtime_window_spec.hpp"

namespace velmora::shell::bridge {

// Only strings go on to the channel: the page's detail is never passed on
// whole, so nothing deep or odd reaches the host.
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
    if (call === null || typeof call !== "object" || typeof call.id !== "number" || typeof call.cmd !== "string") {{
      return;
    }}
    const message = {{ cmd: call.cmd, headers: {{}} }};
    const headers = call.headers;
    if (headers !== null && typeof headers === "object") {{
      for (const name of Object.keys(headers)) {{
        if (typeof headers[name] === "string") {{
          message.headers[name] = headers[name];
        }}
      }}
    }}
    if (typeof call.text === "string") {{
      message.text = call.text;
    }} else if (typeof call.bytes === "string") {{
      message.bytes = call.bytes;
    }}
    const id = call.id;
    channel.postMessage(message).then(function (reply) {{
      // An unanswered call (a wrong key) gets no reply at all.
      if (reply === null || typeof reply !== "object") {{
        return;
      }}
      reply.id = id;
      document.dispatchEvent(new CustomEvent({reply}, {{ detail: reply }}));
    }}, function () {{}});
  }});
}})();
)js",
                     fmt::arg("channel", js_string(protocol::message_channel_name)),
                     fmt::arg("call", js_string(protocol::channel_call_event)),
                     fmt::arg("reply", js_string(protocol::channel_reply_event)));
}

}  // namespace velmora::shell::bridge
