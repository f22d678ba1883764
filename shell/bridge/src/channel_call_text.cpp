#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <simdjson.h>

#include "velmora/shell/bridge/channel_message.hpp"
#include "velmora/shell/bridge/json_text.hpp"
#include "velmora/shell/bridge/page_json.hpp"

namespace velmora::shell::bridge {
namespace {

// A head is an object of an object of texts at most: one nested deeper is
// none of the channel script's, and is not parsed at all.
constexpr std::size_t head_depth = 2;

// A number nlohmann reads as unsigned: an integer that is not negative.
bool unsigned_number(simdjson::dom::element value, std::uint64_t& number) {
  if (value.type() == simdjson::dom::element_type::UINT64) {
    number = value.get_uint64().value_unsafe();
    return true;
  }
  if (value.type() != simdjson::dom::element_type::INT64 || value.get_int64().value_unsafe() < 0) return false;
  number = static_cast<std::uint64_t>(value.get_int64().value_unsafe());
  return true;
}

}  // namespace

std::string_view channel_session_of(std::string_view text) {
  const auto end = text.find('\n');
  if (end == std::string_view::npos || end == 0 || end > max_channel_session_size) return {};
  const std::string_view session = text.substr(0, end);
  if (!std::all_of(session.begin(), session.end(), [](char c) { return c > 0x20 && c < 0x7f; })) return {};
  return session;
}

std::optional<ChannelCallText> read_channel_call(std::string_view text) {
  const std::string_view session = channel_session_of(text);
  if (session.empty()) return std::nullopt;
  text.remove_prefix(session.size() + 1);
  const auto end_of_head = text.find('\n');
  if (end_of_head == std::string_view::npos) return std::nullopt;
  const std::string_view head_text = text.substr(0, end_of_head);
  if (json_nesting_depth(head_text, head_depth) > head_depth) return std::nullopt;
  // The head is read as nlohmann reads an object: the last of repeated
  // members counts, and the headers come in the order of their names.
  thread_local simdjson::dom::parser parser;
  simdjson::dom::object head;
  if (parser.parse(head_text.data(), head_text.size()).get(head) != simdjson::SUCCESS) return std::nullopt;
  std::optional<simdjson::dom::element> id, cmd, headers, bytes;
  for (const auto [key, value] : head) {
    if (key == "id") id = value;
    else if (key == "cmd") cmd = value;
    else if (key == "headers") headers = value;
    else if (key == "bytes") bytes = value;
  }
  std::uint64_t number = 0;
  std::string_view command;
  simdjson::dom::object fields;
  bool in_base64 = false;
  if (!id || !cmd || !headers || !unsigned_number(*id, number) || number > std::numeric_limits<std::uint32_t>::max() ||
      cmd->get_string().get(command) || headers->get_object().get(fields) || (bytes && bytes->get_bool().get(in_base64)))
    return std::nullopt;
  ChannelCallText call{.session = session,
                       .id = static_cast<std::uint32_t>(number),
                       .cmd = std::string(command),
                       .headers = {},
                       .body_in_base64 = in_base64,
                       .body = text.substr(end_of_head + 1)};
  std::vector<std::pair<std::string_view, simdjson::dom::element>> named;
  for (const auto [name, value] : fields) named.emplace_back(name, value);
  std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t at = 0; at < named.size(); ++at) {
    if (at + 1 < named.size() && named[at + 1].first == named[at].first) continue;
    std::string_view value;
    if (named[at].second.get_string().get(value)) return std::nullopt;
    call.headers.push_back({std::string(named[at].first), std::string(value)});
  }
  return call;
}

std::string channel_reply_head(std::uint32_t id, const ChannelReplyFields& fields) {
  // Written as nlohmann's object of these five would be: keys sorted.
  std::string text;
  text.reserve(96);
  text += fields.body_is_bytes ? R"({"bytes":true,"contentType":)" : R"({"bytes":false,"contentType":)";
  append_json_string(text, fields.content_type);
  fmt::format_to(std::back_inserter(text), R"(,"id":{},"ipcStatus":)", id);
  if (fields.ipc_status) {
    append_json_string(text, *fields.ipc_status);
  } else {
    text += "null";
  }
  fmt::format_to(std::back_inserter(text), ",\"status\":{}}}\n", fields.status);
  return text;
}

}  // namespace velmora::shell::bridge
