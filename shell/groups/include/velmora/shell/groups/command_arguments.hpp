#pragma once
// Reads a call's arguments: one JSON object with camelCase keys. Each reader
// answers the value or the error text the page receives, which names the
// group, the command and the key ("path.join: missing argument \"paths\"").
// Keys that a command does not read are ignored.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "velmora/shell/bridge/command_call.hpp"

namespace velmora::shell::groups {

class CommandArguments {
 public:
  // A call without arguments (JSON null) reads as an empty object; raw bytes
  // and JSON that is not an object are refused.
  static std::expected<CommandArguments, bridge::CommandError> of(std::string_view group,
                                                                  const bridge::CommandCall& call);

  std::expected<std::string, bridge::CommandError> string(std::string_view key) const;
  // Absent or null reads as no value.
  std::expected<std::optional<std::string>, bridge::CommandError> optional_string(std::string_view key) const;
  // Views of the call's own strings, which a long list would copy for nothing.
  std::expected<std::vector<std::string_view>, bridge::CommandError> string_list(std::string_view key) const;
  std::expected<std::uint32_t, bridge::CommandError> u32(std::string_view key) const;
  // Any JSON number, integer or not.
  std::expected<double, bridge::CommandError> number(std::string_view key) const;
  // An array of integers from 0 to 255.
  std::expected<std::vector<std::uint8_t>, bridge::CommandError> byte_list(std::string_view key) const;

  // "<group>.<command>: <text>", for errors a command finds itself.
  bridge::CommandError error(std::string_view text) const;

 private:
  CommandArguments(std::string context, const nlohmann::json* object) : context_(std::move(context)), object_(object) {}

  std::expected<const nlohmann::json*, bridge::CommandError> required(std::string_view key) const;
  const nlohmann::json* optional(std::string_view key) const;
  bridge::CommandError wrong_type(std::string_view key, std::string_view expected, const nlohmann::json& found) const;
  bridge::CommandError out_of_range(std::string_view key, std::string_view expected, const nlohmann::json& found) const;

  std::string context_;
  const nlohmann::json* object_;  // null for a call without arguments
};

}  // namespace velmora::shell::groups
