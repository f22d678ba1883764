// The message-channel road: a message read from the page carries the origin
// of its first line whatever the page's headers claim, the bridge's own
// headers once each, and every kind of answer becomes one reply text of the
// shape the page reads: a head line with the call's id, the status, the
// reply status, how the body goes and the content type (the id alone for a
// served call's JSON answer), then the body whole, as text or as base64
// bytes. A text that is no call but names its id is answered too. Input: the
// message text, as the shell's channel script would post it.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "support/fuzz_property.hpp"
#include "velmora/shell/gtk/channel_message.hpp"

namespace {

using namespace velmora::shell::runtime;
using namespace velmora::shell::gtk;
using velmora::fuzz::require;

struct Unref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using Value = std::unique_ptr<JSCValue, Unref>;

JSCContext* context() {
  static JSCContext* const made = jsc_context_new();
  return made;
}

bool is_origin_header(const IpcHeaderView& header) { return same_header_name(header.name, "origin"); }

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

void check_reply(std::uint32_t id, const IpcResponse& response) {
  Value reply(channel_reply(context(), id, response));
  require(jsc_value_is_string(reply.get()), "the reply is one text");
  const std::string text = text_of(reply.get());
  const auto end_of_head = text.find('\n');
  require(end_of_head != std::string::npos, "the reply has a head line");
  // "<id> <status> <reply status|-> <b|t> <content type>", or "<id>" alone
  // for a served call's JSON answer
  const std::string_view expected_status = response.reply_status.empty() ? "-" : response.reply_status;
  const bool bytes = response.content_type == "application/octet-stream";
  const bool served_json =
      response.status == 200 && response.reply_status == "ok" && response.content_type == "application/json";
  const std::string expected_head = served_json ? fmt::format("{}", id)
                                                : fmt::format("{} {} {} {} {}", id, response.status, expected_status,
                                                              bytes ? 'b' : 't', response.content_type);
  require(text.substr(0, end_of_head) == expected_head,
          "the reply names its call, the status, the reply status, how its body goes and the content type");
  const std::string body = text.substr(end_of_head + 1);
  if (bytes) {
    gsize size = 0;
    std::unique_ptr<guchar, void (*)(gpointer)> decoded(g_base64_decode(body.c_str(), &size), g_free);
    require(std::equal(response.body.begin(), response.body.end(), decoded.get(), decoded.get() + size),
            "the bytes are the body whole");
  } else if (is_utf8(response.body)) {
    require(body == std::string(response.body.begin(), response.body.end()), "text is the body whole");
  }
}

IpcResponse answer(int status, std::string_view reply_status, std::string_view content_type,
                   std::vector<std::uint8_t> body) {
  IpcResponse response;
  response.status = status;
  response.reply_status = reply_status;
  response.content_type = content_type;
  response.body = std::move(body);
  return response;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GBytes* bytes = g_bytes_new(data, size);
  Value message(jsc_value_new_string_from_bytes(context(), bytes));
  g_bytes_unref(bytes);
  const auto read = read_channel_message(message.get());
  if (!read) {
    require(!read.error().reason.empty(), "a text that is no call says why");
    if (read.error().id) check_reply(*read.error().id, velmora::shell::bridge::unreadable_call_response(read.error()));
    return 0;
  }
  const auto& call = read->call();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  require(!call.origin.empty() && call.origin.size() <= 1024 && text.starts_with(std::string(call.origin) + "\n") &&
              std::all_of(call.origin.begin(), call.origin.end(), [](char c) { return c > 0x20 && c < 0x7f; }),
          "the origin is the text's first line, visible ASCII");
  const velmora::shell::bridge::ChannelRequest made(call, "main");
  const IpcRequest& request = made.request();
  const auto origin = std::find_if(request.headers.begin(), request.headers.end(), is_origin_header);
  require(origin != request.headers.end() && origin->value == call.origin &&
              std::count_if(request.headers.begin(), request.headers.end(), is_origin_header) == 1,
          "the message carries the origin of its first line alone");
  for (std::string_view name : {"Content-Type", "Casement-Callback", "Casement-Error", "Casement-Invoke-Key"})
    require(std::count_if(request.headers.begin(), request.headers.end(),
                          [&](const IpcHeaderView& h) { return same_header_name(h.name, name); }) == 1,
            "the message carries each of the bridge's own headers once");

  // Whatever the page sent, as the answer's body.
  const std::vector<std::uint8_t> body = read->body();
  check_reply(call.id, answer(200, "ok", "application/json", body));
  check_reply(call.id, answer(200, "ok", "application/octet-stream", body));
  check_reply(call.id, answer(200, "error", "application/json", body));
  check_reply(call.id, answer(200, "", "application/json", body));
  check_reply(call.id, answer(500, "", "text/plain", body));
  return 0;
}
