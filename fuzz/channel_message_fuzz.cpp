// The message-channel road: a message read from the page carries the web
// view's own origin whatever it claims, and every kind of answer becomes one
// reply value of the shape the channel script reads: the status, the reply
// status, the content type and the body whole, as text or as base64 bytes.
// Input: the message as JSON text, as the channel script would post it.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "support/fuzz_property.hpp"
#include "velmora/shell/gtk/channel_message.hpp"

namespace {

using namespace velmora::shell::runtime;
using namespace velmora::shell::gtk;
using velmora::fuzz::require;

constexpr std::string_view webview_origin = "https://app.velmora.dev";

struct Unref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using Value = std::unique_ptr<JSCValue, Unref>;

JSCContext* context() {
  static JSCContext* const made = jsc_context_new();
  return made;
}

bool is_origin_header(const IpcHeader& header) {
  constexpr std::string_view name = "origin";
  return header.name.size() == name.size() &&
         std::equal(name.begin(), name.end(), header.name.begin(),
                    [](char n, char c) { return n == (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
}

std::string text_of(JSCValue* value) {
  GBytes* bytes = jsc_value_to_string_as_bytes(value);
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::string text(data != nullptr ? data : "", size);
  g_bytes_unref(bytes);
  return text;
}

bool is_utf8(const std::vector<std::uint8_t>& bytes) {
  return g_utf8_validate(reinterpret_cast<const char*>(bytes.data()), static_cast<gssize>(bytes.size()), nullptr);
}

void check_reply(const IpcResponse& response) {
  Value reply(channel_reply(context(), response));
  require(jsc_value_is_object(reply.get()), "the reply is one object");
  Value status(jsc_value_object_get_property(reply.get(), "status"));
  require(jsc_value_is_number(status.get()) && jsc_value_to_int32(status.get()) == response.status,
          "the reply carries the status");
  Value type(jsc_value_object_get_property(reply.get(), "contentType"));
  require(jsc_value_is_string(type.get()) && text_of(type.get()) == response.content_type,
          "the reply carries the content type");
  Value ipc_status(jsc_value_object_get_property(reply.get(), "ipcStatus"));
  const auto expected_status = find_header(response.headers, "Casement-Ipc-Status");
  require(expected_status ? jsc_value_is_string(ipc_status.get()) && text_of(ipc_status.get()) == *expected_status
                          : jsc_value_is_null(ipc_status.get()),
          "the reply carries the reply status, or null");

  Value text(jsc_value_object_get_property(reply.get(), "text"));
  Value bytes(jsc_value_object_get_property(reply.get(), "bytes"));
  require(jsc_value_is_string(text.get()) != jsc_value_is_string(bytes.get()), "the body is text or bytes, not both");
  if (jsc_value_is_string(bytes.get())) {
    require(response.content_type == "application/octet-stream", "only a byte answer goes as bytes");
    gsize size = 0;
    std::unique_ptr<guchar, void (*)(gpointer)> decoded(g_base64_decode(text_of(bytes.get()).c_str(), &size), g_free);
    require(std::equal(response.body.begin(), response.body.end(), decoded.get(), decoded.get() + size),
            "the bytes are the body whole");
  } else if (is_utf8(response.body)) {
    const std::string body(response.body.begin(), response.body.end());
    require(text_of(text.get()) == body, "text is the body whole");
  }
}

IpcResponse answer(int status, std::string_view reply_status, std::string content_type, const IpcRequest& request) {
  IpcResponse response;
  response.status = status;
  if (!reply_status.empty()) response.headers.push_back({"Casement-Ipc-Status", std::string(reply_status)});
  response.content_type = std::move(content_type);
  response.body = request.body;  // whatever the page sent, as the answer's body
  return response;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(velmora::fuzz::as_text(data, size));
  Value message(jsc_value_new_from_json(context(), text.c_str()));
  if (!message) return 0;
  const auto request = read_channel_message(message.get(), std::string(webview_origin), "main");
  if (!request) return 0;
  const auto origin = std::find_if(request->headers.begin(), request->headers.end(), is_origin_header);
  require(origin != request->headers.end() && origin->value == webview_origin &&
              std::count_if(request->headers.begin(), request->headers.end(), is_origin_header) == 1,
          "the message carries the web view's origin alone");

  check_reply(answer(200, "ok", "application/json", *request));
  check_reply(answer(200, "ok", "application/octet-stream", *request));
  check_reply(answer(200, "error", "application/json", *request));
  check_reply(answer(200, "", "application/json", *request));
  check_reply(answer(500, "", "text/plain", *request));
  return 0;
}
