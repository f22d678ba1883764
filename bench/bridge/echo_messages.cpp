// The message road: a handler with reply that reads the page's text and
// answers the same text through WebKit's own reply to the message.

#include <glib.h>

#include <string>

#include "echo_bridge.hpp"

namespace bridge_bench {
namespace {

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
  if (!jsc_value_is_string(value)) {
    webkit_script_message_reply_return_error_message(reply, "the message is not a text");
    return TRUE;
  }
  // Out of the script engine and back in, as any host that looks at the
  // message must.
  char* text = jsc_value_to_string(value);
  JSCValue* answer = jsc_value_new_string(jsc_value_get_context(value), text);
  g_free(text);
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  return TRUE;
}

}  // namespace

void register_echo_messages(WebKitUserContentManager* content) {
  webkit_user_content_manager_register_script_message_handler_with_reply(content, echo_message_handler,
                                                                         nullptr);
  const std::string signal = std::string("script-message-with-reply-received::") + echo_message_handler;
  g_signal_connect(content, signal.c_str(), G_CALLBACK(on_message), nullptr);
}

}  // namespace bridge_bench
