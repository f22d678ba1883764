/*
 * Reads a command's JSON arguments for the groups and turns each wrong shape into a CommandError
 * whose text starts with "group.command". `of` checks the call once: raw bytes and non-object JSON
 * fail, and null becomes an argument set with no object, so every key then reads as absent. The
 * typed readers go through `required` or `optional`, then check kind and range, naming the key
 * (with an index, as in "paths[2]") and what was found. String lists hold views into the call's
 * JSON, so they are valid only while that call lives.
 */
#include "velmora/shell/groups/command_arguments.hpp"

#include <limits>
#include <optional>

#include <fmt/format.h>

#include "json_argument.hpp"

namespace velmora::shell::groups {
namespace {

// The page's names for JSON kinds, so that "found" reads as the page wrote it.
std::string_view kind_of(const nlohmann::json& value) {
  // Signed and unsigned integers both read as "integer" and floats as "number", so 3 gives
  // "integer" and 2.5 gives "number"; every other kind keeps the library's name, such as "string"
  // or "array".
  if (value.is_number_integer() || value.is_number_unsigned()) return "integer";
  if (value.is_number_float()) return "number";
  return value.type_name();
}

}  // namespace

std::expected<CommandArguments, bridge::CommandError> CommandArguments::of(std::string_view group,
                                                                           const bridge::CommandCall& call) {
  // For group "event" and command "listen" this is "event.listen", which begins every message this
  // object produces.
  std::string context = fmt::format("{}.{}", group, call.command);
  const auto* json = std::get_if<nlohmann::json>(&call.arguments);
  if (json == nullptr)
    return std::unexpected(
        bridge::CommandError{fmt::format("{}: arguments must be a JSON object, found raw bytes", context)});
  // A call without arguments keeps no object, so a missing required key reports "missing argument"
  // rather than a kind error.
  if (json->is_null()) return CommandArguments(std::move(context), nullptr);
  if (!json->is_object())
    return std::unexpected(
        bridge::CommandError{fmt::format("{}: arguments must be a JSON object, found {}", context, kind_of(*json))});
  // The pointer refers into call.arguments, so this object must not outlive the call.
  return CommandArguments(std::move(context), json);
}

bridge::CommandError CommandArguments::error(std::string_view text) const {
  return bridge::CommandError{fmt::format("{}: {}", context_, text)};
}

bridge::CommandError CommandArguments::wrong_type(std::string_view key, std::string_view expected,
                                                  const nlohmann::json& found) const {
  return error(fmt::format("argument \"{}\" must be {}, found {}", key, expected, kind_of(found)));
}

// A number out of range is quoted, other kinds are named.
bridge::CommandError CommandArguments::out_of_range(std::string_view key, std::string_view expected,
                                                    const nlohmann::json& found) const {
  // Given "abc" the message names the kind ("found string"); given -1 or 5000000000 it quotes the
  // number itself ("found -1").
  if (!found.is_number()) return wrong_type(key, expected, found);
  return error(fmt::format("argument \"{}\" must be {}, found {}", key, expected, found.dump()));
}

const nlohmann::json* CommandArguments::optional(std::string_view key) const {
  return object_ == nullptr ? nullptr : member(*object_, key);
}

std::expected<const nlohmann::json*, bridge::CommandError> CommandArguments::required(std::string_view key) const {
  if (const auto* value = optional(key)) return value;
  return std::unexpected(error(fmt::format("missing argument \"{}\"", key)));
}

std::expected<std::string, bridge::CommandError> CommandArguments::string(std::string_view key) const {
  auto value = required(key);
  if (!value) return std::unexpected(value.error());
  if (!(*value)->is_string()) return std::unexpected(wrong_type(key, "a string", **value));
  return (*value)->get<std::string>();
}

std::expected<std::optional<std::string>, bridge::CommandError> CommandArguments::optional_string(
    std::string_view key) const {
  const auto* value = optional(key);
  // An absent key is success with an empty optional; a present key of another kind is still an
  // error.
  if (value == nullptr) return std::optional<std::string>{};
  if (!value->is_string()) return std::unexpected(wrong_type(key, "a string", *value));
  return value->get<std::string>();
}

std::expected<std::vector<std::string_view>, bridge::CommandError> CommandArguments::string_list(
    std::string_view key) const {
  auto value = required(key);
  if (!value) return std::unexpected(value.error());
  if (!(*value)->is_array()) return std::unexpected(wrong_type(key, "an array of strings", **value));
  std::vector<std::string_view> list;
  list.reserve((*value)->size());
  for (std::size_t i = 0; i < (*value)->size(); ++i) {
    const auto& item = (**value)[i];
    // The failing item is named by its index: a number as the second item of "paths" is reported
    // as "paths[1]".
    if (!item.is_string()) return std::unexpected(wrong_type(fmt::format("{}[{}]", key, i), "a string", item));
    // Each entry views the string inside the call's JSON and copies nothing.
    list.push_back(item.get_ref<const std::string&>());
  }
  return list;
}

std::expected<std::uint32_t, bridge::CommandError> CommandArguments::u32(std::string_view key) const {
  auto value = required(key);
  if (!value) return std::unexpected(value.error());
  const auto number = whole_number(**value);
  // Whatever whole_number rejects, and any value above 4294967295, goes to out_of_range, so a
  // number is quoted and any other kind is named.
  if (!number || *number > std::numeric_limits<std::uint32_t>::max())
    return std::unexpected(out_of_range(key, "an integer from 0 to 4294967295", **value));
  return static_cast<std::uint32_t>(*number);
}

std::expected<double, bridge::CommandError> CommandArguments::number(std::string_view key) const {
  auto value = required(key);
  if (!value) return std::unexpected(value.error());
  if (!(*value)->is_number()) return std::unexpected(wrong_type(key, "a number", **value));
  // Integers are accepted too and come back converted to double.
  return (*value)->get<double>();
}

std::expected<std::vector<std::uint8_t>, bridge::CommandError> CommandArguments::byte_list(std::string_view key) const {
  auto value = required(key);
  if (!value) return std::unexpected(value.error());
  if (!(*value)->is_array()) return std::unexpected(wrong_type(key, "an array of integers from 0 to 255", **value));
  std::vector<std::uint8_t> bytes;
  bytes.reserve((*value)->size());
  for (std::size_t i = 0; i < (*value)->size(); ++i) {
    const auto& item = (**value)[i];
    const auto number = whole_number(item);
    // For "data" holding 256 at index 3 the error reads: argument "data[3]" must be an integer
    // from 0 to 255, found 256.
    if (!number || *number > 255)
      return std::unexpected(out_of_range(fmt::format("{}[{}]", key, i), "an integer from 0 to 255", item));
    bytes.push_back(static_cast<std::uint8_t>(*number));
  }
  return bytes;
}

}  // namespace velmora::shell::groups
