#include "velmora/shell/gtk/channel_message.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "velmora/base/web_address.hpp"
#include "velmora/shell/protocol/wire_names.hpp"
#include "velmora/shell/runtime/runtime_window_spec.hpp"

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

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<std::vector<runtime::IpcHeader>> read_headers(JSCValue* message) {
  Value headers = property(message, "headers");
  if (!jsc_value_is_object(headers.get()) || jsc_value_is_array(headers.get())) return std::nullopt;
  std::vector<runtime::IpcHeader> out;
  std::unique_ptr<char*, void (*)(char**)> names(jsc_value_object_enumerate_properties(headers.get()), g_strfreev);
  for (char** name = names.get(); name != nullptr && *name != nullptr; ++name) {
    auto value = string_property(headers.get(), *name);
    if (!value) return std::nullopt;
    // A fetch cannot set Origin either.
    if (same_name(*name, "Origin")) continue;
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

std::string encode_uri_component(std::string_view text) {
  static constexpr std::string_view kept = "-_.!~*'()";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
        kept.find(c) != std::string_view::npos) {
      out.push_back(c);
    } else {
      out += fmt::format("%{:02X}", u);
    }
  }
  return out;
}

std::string page_origin(std::string_view page_address) {
  auto address = WebAddress::parse(page_address);
  if (!address) return "null";
  Origin origin = address->origin();
  // The shell's asset scheme is not special, so the URL Standard gives it an
  // opaque origin; the web view itself sends scheme://host for it on fetch.
  if (origin.opaque && address->scheme() == protocol::asset_scheme && address->host() && !address->host()->empty()) {
    std::string text = fmt::format("{}://{}", address->scheme(), *address->host());
    if (address->port()) text += fmt::format(":{}", *address->port());
    return text;
  }
  return origin.serialize();
}

std::optional<runtime::IpcRequest> read_channel_message(JSCValue* message, std::string origin,
                                                        std::string webview_label) {
  if (!jsc_value_is_object(message)) return std::nullopt;
  auto cmd = string_property(message, "cmd");
  auto headers = read_headers(message);
  if (!cmd || !headers) return std::nullopt;
  runtime::IpcRequest request;
  if (auto text = string_property<std::vector<std::uint8_t>>(message, "text")) {
    request.body = std::move(*text);
  } else if (auto bytes = string_property(message, "bytes")) {
    request.body = decode_base64(*bytes);
  } else if (!is_undefined(message, "text") || !is_undefined(message, "bytes")) {
    return std::nullopt;
  }
  request.method = "POST";
  request.path = encode_uri_component(*cmd);
  request.headers = std::move(*headers);
  // Taken from the web view, never from the message: the page cannot claim another origin.
  request.headers.push_back({"Origin", std::move(origin)});
  request.webview_label = std::move(webview_label);
  return request;
}

JSCValue* channel_reply(JSCContext* context, const runtime::IpcResponse& response) {
  JSCValue* reply = jsc_value_new_object(context, nullptr, nullptr);
  set(reply, "status", Value(jsc_value_new_number(context, response.status)));
  const auto ipc_status = find_header(response.headers, protocol::ipc_status_header);
  set(reply, "ipcStatus", Value(ipc_status ? jsc_value_new_string(context, ipc_status->c_str()) : jsc_value_new_null(context)));
  set(reply, "contentType", Value(jsc_value_new_string(context, response.content_type.c_str())));
  if (response.content_type == "application/octet-stream") {
    std::unique_ptr<char, TextRelease> text(g_base64_encode(response.body.data(), response.body.size()));
    set(reply, "bytes", Value(jsc_value_new_string(context, text.get())));
  } else {
    set(reply, "text", string_value(context, response.body));
  }
  return reply;
}

}  // namespace velmora::shell::gtk
