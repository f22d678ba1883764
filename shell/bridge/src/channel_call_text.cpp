#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>
#include <vector>

#include <simdjson.h>

#include "velmora/shell/bridge/channel_message.hpp"
#include "velmora/shell/bridge/page_json.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::bridge {
namespace {

// The bridge gives these itself; Origin comes from the web view.
bool is_bridge_header(std::string_view name) {
  using runtime::same_header_name;
  return same_header_name(name, "Content-Type") || same_header_name(name, protocol::callback_header) ||
         same_header_name(name, protocol::error_callback_header) ||
         same_header_name(name, protocol::invoke_key_header) || same_header_name(name, "Origin");
}

// The page's own headers: an object of texts, read as nlohmann reads an
// object (the last of repeated names counts), in the order of their names.
bool read_page_headers(std::string_view text, std::vector<runtime::IpcHeader>& headers) {
  // An object of texts is one level deep: a deeper text is not parsed at all.
  if (json_nesting_depth(text, 1) > 1) return false;
  thread_local simdjson::dom::parser parser;
  simdjson::dom::object object;
  if (parser.parse(text.data(), text.size()).get(object) != simdjson::SUCCESS) return false;
  std::vector<std::pair<std::string_view, simdjson::dom::element>> named;
  for (const auto [name, value] : object) named.emplace_back(name, value);
  std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t at = 0; at < named.size(); ++at) {
    if (at + 1 < named.size() && named[at + 1].first == named[at].first) continue;
    std::string_view value;
    if (named[at].second.get_string().get(value)) return false;
    if (is_bridge_header(named[at].first)) continue;
    headers.push_back({std::string(named[at].first), std::string(value)});
  }
  return true;
}

// A served call's JSON answer, whose head is its id alone.
bool is_served_json(const runtime::IpcResponse& response) {
  return response.status == 200 && response.reply_status == "ok" && response.content_type == "application/json";
}

}  // namespace

std::expected<ChannelCallText, UnreadableCall> read_channel_call(std::string_view text) {
  const auto end_of_origin = text.find('\n');
  if (end_of_origin == std::string_view::npos || end_of_origin == 0 || end_of_origin > max_channel_origin_size)
    return std::unexpected(UnreadableCall{std::nullopt, "the call names no origin"});
  const std::string_view origin = text.substr(0, end_of_origin);
  if (!std::all_of(origin.begin(), origin.end(), [](char c) { return c > 0x20 && c < 0x7f; }))
    return std::unexpected(UnreadableCall{std::nullopt, "the call names no origin"});
  text.remove_prefix(end_of_origin + 1);

  const auto end_of_head = text.find('\n');
  std::string_view head = text.substr(0, end_of_head);
  // Four fields, each ended by a blank, then the command key (which may be
  // empty), then perhaps a blank and the page's headers.
  std::string_view fields[4];
  bool ended = true;  // every field ended by its blank
  for (auto& field : fields) {
    const auto end = head.find(' ');
    if (end == std::string_view::npos) {
      field = head;
      ended = false;
      break;
    }
    field = head.substr(0, end);
    head.remove_prefix(end + 1);
  }
  const auto [callback, error, kind, key] = fields;
  std::uint32_t id = 0;
  const auto [end_of_id, failed] = std::from_chars(callback.data(), callback.data() + callback.size(), id);
  if (callback.empty() || failed != std::errc() || end_of_id != callback.data() + callback.size())
    return std::unexpected(UnreadableCall{std::nullopt, "the call names no callback id"});
  const auto unreadable = [id = id](std::string_view reason) { return std::unexpected(UnreadableCall{id, reason}); };
  if (end_of_head == std::string_view::npos) return unreadable("the call has no body line");
  if (!ended || error.empty() || key.empty() || (kind != "j" && kind != "b"))
    return unreadable("the call's head is malformed");
  const auto end_of_path = head.find(' ');
  ChannelCallText call{.origin = origin,
                       .callback = callback,
                       .error = error,
                       .invoke_key = key,
                       .path = head.substr(0, end_of_path),
                       .body = text.substr(end_of_head + 1),
                       .id = id,
                       .body_in_base64 = kind == "b",
                       .page_headers = {}};
  if (end_of_path != std::string_view::npos && !read_page_headers(head.substr(end_of_path + 1), call.page_headers))
    return unreadable("the call's headers are not an object of texts");
  return call;
}

runtime::IpcResponse unreadable_call_response(const UnreadableCall& call) {
  runtime::IpcResponse response;
  response.status = 500;
  response.content_type = "text/plain";
  response.body.assign(call.reason.begin(), call.reason.end());
  return response;
}

bool channel_reply_is_bytes(const runtime::IpcResponse& response) {
  return response.content_type == "application/octet-stream";
}

std::size_t channel_reply_head_size(const runtime::IpcResponse& response) {
  // Two numbers, four blanks, "b" or "t" and the newline besides the texts.
  return 2 * 20 + 6 + std::max<std::size_t>(response.reply_status.size(), 1) + response.content_type.size();
}

void append_channel_reply_head(std::string& text, std::uint32_t id, const runtime::IpcResponse& response) {
  char digits[24];
  const auto number = [&](auto value) {
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  };
  number(id);
  if (is_served_json(response)) {
    text.push_back('\n');
    return;
  }
  text.push_back(' ');
  number(response.status);
  text.push_back(' ');
  text += response.reply_status.empty() ? "-" : response.reply_status;
  text += channel_reply_is_bytes(response) ? " b " : " t ";
  text += response.content_type;
  text.push_back('\n');
}

}  // namespace velmora::shell::bridge
