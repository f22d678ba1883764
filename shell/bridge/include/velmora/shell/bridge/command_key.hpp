#pragma once
// The key a call names: "plugin:" + group + "|" + command, or a command
// outside the groups.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::shell::bridge {

// Percent-decodes the request path into the key; malformed escapes and text
// that is not UTF-8 are errors.
std::expected<std::string, std::string> decode_command_key(std::string_view path);

struct GroupCommand {
  std::string_view group;
  std::string_view command;
};

// The group and command of a "plugin:" key; nothing for any other key.
std::optional<GroupCommand> split_group_key(std::string_view key);

}  // namespace velmora::shell::bridge
