#include <algorithm>
#include <iterator>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "velmora/shell/bridge/channel_message.hpp"
#include "velmora/shell/bridge/json_text.hpp"
#include "velmora/shell/bridge/page_json.hpp"

namespace velmora::shell::bridge {
namespace {

// A head is an object of an object of texts at most: one nested deeper is
// none of the channel script's, and is not parsed at all.
constexpr std::size_t head_depth = 2;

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
  if (end_of_head == std::string_view::npos || json_nesting_depth(text.substr(0, end_of_head), head_depth) > head_depth)
    return std::nullopt;
  const auto head = nlohmann::json::parse(text.substr(0, end_of_head), nullptr, false);
  if (!head.is_object()) return std::nullopt;
  const auto id = head.find("id");
  const auto cmd = head.find("cmd");
  const auto headers = head.find("headers");
  const auto bytes = head.find("bytes");
  if (id == head.end() || !id->is_number_unsigned() ||
      id->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
    return std::nullopt;
  if (cmd == head.end() || !cmd->is_string() || headers == head.end() || !headers->is_object()) return std::nullopt;
  if (bytes != head.end() && !bytes->is_boolean()) return std::nullopt;
  ChannelCallText call{.session = session,
                       .id = id->get<std::uint32_t>(),
                       .cmd = cmd->get<std::string>(),
                       .headers = {},
                       .body_in_base64 = bytes != head.end() && bytes->get<bool>(),
                       .body = text.substr(end_of_head + 1)};
  for (const auto& [name, value] : headers->items()) {
    if (!value.is_string()) return std::nullopt;
    call.headers.push_back({name, value.get<std::string>()});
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
