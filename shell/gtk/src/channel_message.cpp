#include "velmora/shell/gtk/channel_message.hpp"

#include <memory>

#include "velmora/shell/bridge/channel_message.hpp"

namespace velmora::shell::gtk {
namespace {

struct ValueRelease {
  void operator()(JSCValue* value) const { g_object_unref(value); }
};
using Value = std::unique_ptr<JSCValue, ValueRelease>;

struct TextRelease {
  void operator()(char* text) const { g_free(text); }
};

Value property(JSCValue* object, const char* name) { return Value(jsc_value_object_get_property(object, name)); }

// A string property's UTF-8 text, whole, as a string or straight as bytes;
// nothing when it is absent or not a string.
template <class Text = std::string>
std::optional<Text> string_property(JSCValue* object, const char* name) {
  Value value = property(object, name);
  if (!jsc_value_is_string(value.get())) return std::nullopt;
  GBytes* bytes = jsc_value_to_string_as_bytes(value.get());
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  if (data == nullptr) size = 0;
  Text text(data, data + size);
  g_bytes_unref(bytes);
  return text;
}

bool is_undefined(JSCValue* object, const char* name) { return jsc_value_is_undefined(property(object, name).get()); }

std::optional<std::vector<runtime::IpcHeader>> read_headers(JSCValue* message) {
  Value headers = property(message, "headers");
  if (!jsc_value_is_object(headers.get()) || jsc_value_is_array(headers.get())) return std::nullopt;
  std::vector<runtime::IpcHeader> out;
  std::unique_ptr<char*, void (*)(char**)> names(jsc_value_object_enumerate_properties(headers.get()), g_strfreev);
  for (char** name = names.get(); name != nullptr && *name != nullptr; ++name) {
    auto value = string_property(headers.get(), *name);
    if (!value) return std::nullopt;
    out.push_back({*name, std::move(*value)});
  }
  return out;
}

std::vector<std::uint8_t> decode_base64(const std::string& text) {
  gsize size = 0;
  std::unique_ptr<guchar, void (*)(gpointer)> bytes(g_base64_decode(text.c_str(), &size), g_free);
  return {bytes.get(), bytes.get() + size};
}

// The string is made of the bytes at once, so they need no copy of their own.
Value string_value(JSCContext* context, const std::vector<std::uint8_t>& bytes) {
  GBytes* data = g_bytes_new_static(bytes.data(), bytes.size());
  Value value(jsc_value_new_string_from_bytes(context, data));
  g_bytes_unref(data);
  return value;
}

void set(JSCValue* object, const char* name, Value value) { jsc_value_object_set_property(object, name, value.get()); }

}  // namespace

std::optional<runtime::IpcRequest> read_channel_message(JSCValue* message, std::string origin,
                                                        std::string webview_label) {
  if (!jsc_value_is_object(message)) return std::nullopt;
  auto cmd = string_property(message, "cmd");
  auto headers = read_headers(message);
  if (!cmd || !headers) return std::nullopt;
  bridge::ChannelCall call{.cmd = std::move(*cmd), .headers = std::move(*headers), .body = {}};
  if (auto text = string_property<std::vector<std::uint8_t>>(message, "text")) {
    call.body = std::move(*text);
  } else if (auto bytes = string_property(message, "bytes")) {
    call.body = decode_base64(*bytes);
  } else if (!is_undefined(message, "text") || !is_undefined(message, "bytes")) {
    return std::nullopt;
  }
  return bridge::channel_request(std::move(call), std::move(origin), std::move(webview_label));
}

JSCValue* channel_reply(JSCContext* context, const runtime::IpcResponse& response) {
  const bridge::ChannelReplyFields fields = bridge::channel_reply_fields(response);
  JSCValue* reply = jsc_value_new_object(context, nullptr, nullptr);
  set(reply, "status", Value(jsc_value_new_number(context, fields.status)));
  set(reply, "ipcStatus",
      Value(fields.ipc_status ? jsc_value_new_string(context, fields.ipc_status->c_str())
                              : jsc_value_new_null(context)));
  set(reply, "contentType", Value(jsc_value_new_string(context, fields.content_type.c_str())));
  if (fields.body_is_bytes) {
    std::unique_ptr<char, TextRelease> text(g_base64_encode(fields.body.data(), fields.body.size()));
    set(reply, "bytes", Value(jsc_value_new_string(context, text.get())));
  } else {
    set(reply, "text", string_value(context, fields.body));
  }
  return reply;
}

}  // namespace velmora::shell::gtk
