#pragma once
// The one way the groups read a JSON member and a non-negative integer, for
// the argument reader, the option objects and the raw arguments alike.

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "velmora/shell/bridge/command_call.hpp"

namespace velmora::shell::groups {

// The member under `key` of an object, or nullptr when it is absent or null:
// null counts as absent. Anything not an object has no members.
inline const nlohmann::json* member(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

// A JSON integer that is not negative. Parsed text gives unsigned numbers,
// built values signed ones; both count.
inline std::optional<std::uint64_t> whole_number(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  return std::nullopt;
}

// A call's argument as raw JSON, for values the argument reader has no
// reader of its own for (payloads, targets, option objects): the argument
// under `key`, or nullptr when absent or null.
inline const nlohmann::json* json_argument(const bridge::CommandCall& call, std::string_view key) {
  const auto* arguments = std::get_if<nlohmann::json>(&call.arguments);
  return arguments == nullptr ? nullptr : member(*arguments, key);
}

}  // namespace velmora::shell::groups
