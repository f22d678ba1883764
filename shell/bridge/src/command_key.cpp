/*
 * Decodes the percent-escapes in a command path into a key that must be valid UTF-8. It also
 * splits keys starting with "plugin:" into a group and a command at the first '|'.
 */
#include "velmora/shell/bridge/command_key.hpp"

#include <algorithm>

#include "velmora/shell/bridge/json_text.hpp"

namespace velmora::shell::bridge {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::expected<std::string, std::string> decode_command_key(std::string_view path) {
  std::string key;
  key.reserve(path.size());
  for (std::size_t at = 0; at < path.size();) {
    const std::size_t escape = std::min(path.find('%', at), path.size());
    key.append(path, at, escape - at);
    if (escape == path.size()) break;
    // Every '%' needs two hex digits after it, in either case. A "%2" at the end or a "%zz" fails
    // the whole key, and '+' stays '+'. For example, "a%7Cb" gives "a|b".
    const int high = escape + 1 < path.size() ? hex_value(path[escape + 1]) : -1;
    const int low = escape + 2 < path.size() ? hex_value(path[escape + 2]) : -1;
    if (high < 0 || low < 0) return std::unexpected(std::string("invalid command key"));
    key += static_cast<char>(high * 16 + low);
    at = escape + 3;
  }
  // UTF-8 is checked after decoding, so "%C3%A9" passes as one two-byte character while a lone
  // "%FF" is refused.
  if (!is_valid_utf8(key)) return std::unexpected(std::string("invalid command key"));
  return key;
}

std::optional<GroupCommand> split_group_key(std::string_view key) {
  constexpr std::string_view prefix = "plugin:";
  if (!key.starts_with(prefix)) return std::nullopt;
  key.remove_prefix(prefix.size());
  const auto bar = key.find('|');
  // For example, "plugin:fs|read" gives group "fs" and command "read", while "plugin:fs" gives an
  // empty command. Any later '|' stays inside the command.
  if (bar == std::string_view::npos) return GroupCommand{key, {}};
  return GroupCommand{key.substr(0, bar), key.substr(bar + 1)};
}

}  // namespace velmora::shell::bridge
