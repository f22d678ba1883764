// The message-channel road: a message read from the page carries the web
// view's own origin whatever it claims, and every kind of answer becomes a
// script that is exactly one call of the right callback with one JSON value.
// Input: the page's message text.

#include <algorithm>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "velmora/shell/gtk/channel_message.hpp"
#include "support/fuzz_property.hpp"

namespace {

using namespace velmora::shell;
using namespace velmora::shell::gtk;
using velmora::fuzz::require;

constexpr std::string_view webview_origin = "https://app.velmora.dev";
constexpr std::string_view call_prefix = "window.__CASEMENT_INTERNALS__.runCallback(";
constexpr std::string_view call_suffix = ");";

bool is_origin_header(const IpcHeader& header) {
  constexpr std::string_view name = "origin";
  return header.name.size() == name.size() &&
         std::equal(name.begin(), name.end(), header.name.begin(),
                    [](char n, char c) { return n == (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
}

void check_reply_script(std::string_view script, std::uint64_t callback) {
  require(script.starts_with(call_prefix) && script.ends_with(call_suffix), "the reply is one callback call");
  script.remove_prefix(call_prefix.size());
  script.remove_suffix(call_suffix.size());
  const std::string id = std::to_string(callback) + ", ";
  require(script.starts_with(id), "the reply calls the right callback");
  script.remove_prefix(id.size());
  require(nlohmann::json::accept(script), "the reply hands over one JSON value");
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
  const auto message =
      read_channel_message(velmora::fuzz::as_text(data, size), std::string(webview_origin), "main");
  if (!message) return 0;
  const IpcRequest& request = message->request;
  const auto origin = std::find_if(request.headers.begin(), request.headers.end(), is_origin_header);
  require(origin != request.headers.end() && origin->value == webview_origin &&
              std::count_if(request.headers.begin(), request.headers.end(), is_origin_header) == 1,
          "the message carries the web view's origin alone");

  const auto ok = message->callback_id;
  const auto failed = message->error_id;
  check_reply_script(channel_reply_script(*message, answer(200, "ok", "application/json", request)), ok);
  check_reply_script(channel_reply_script(*message, answer(200, "ok", "application/octet-stream", request)), ok);
  check_reply_script(channel_reply_script(*message, answer(200, "error", "application/json", request)), failed);
  check_reply_script(channel_reply_script(*message, answer(200, "", "application/json", request)), failed);
  check_reply_script(channel_reply_script(*message, answer(500, "", "text/plain", request)), failed);
  return 0;
}
