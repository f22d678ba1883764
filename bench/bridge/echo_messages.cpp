// The message road: a handler with reply that reads the page's text,
// "<answer>\n<body>", and answers through WebKit's own reply to the message.

#include <glib.h>

#include <string>
#include <string_view>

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
  const std::string_view message(text);
  const auto end_of_name = message.find('\n');
  const Answer wanted = read_answer(message.substr(0, end_of_name));
  const bool answered = wanted.kind == Answer::echo || wanted.kind == Answer::null || wanted.kind == Answer::text;
  if (end_of_name == std::string_view::npos || !answered) {
    webkit_script_message_reply_return_error_message(reply, "no such answer");
  } else {
    JSCContext* context = jsc_value_get_context(value);
    JSCValue* answer = nullptr;
    if (wanted.kind == Answer::echo) {
      answer = jsc_value_new_string(context, text + end_of_name + 1);
    } else {
      GBytes* made = made_answer(wanted);
      answer = jsc_value_new_string_from_bytes(context, made);
      g_bytes_unref(made);
    }
    webkit_script_message_reply_return_value(reply, answer);
    g_object_unref(answer);
  }
  g_free(text);
  return TRUE;
}

}  // namespace

void register_echo_messages(WebKitUserContentManager* content) {
  webkit_user_content_manager_register_script_message_handler_with_reply(content, echo_message_handler, nullptr);
  const std::string signal = std::string("script-message-with-reply-received::") + echo_message_handler;
  g_signal_connect(content, signal.c_str(), G_CALLBACK(on_message), nullptr);
}

}  // namespace bridge_bench
