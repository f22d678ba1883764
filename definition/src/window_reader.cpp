/*
 * Reads one WindowDefinition from JSON text or from an already parsed value. The value is either
 * an object of named options or an array holding every option's value in table order. The text
 * form watches the parse itself to reject repeated keys, then hands the value on. Both forms check
 * the label's characters last, and every failure becomes a WindowReadError carrying a message.
 */
#include "velmora/definition/window_reader.hpp"

#include <set>
#include <vector>

#include <fmt/format.h>

#include "velmora/definition/window_label.hpp"
#include "velmora/definition/window_options.hpp"

namespace velmora::definition {

namespace {

using nlohmann::json;

std::unexpected<WindowReadError> invalid(std::string message) {
  return std::unexpected(WindowReadError{std::move(message)});
}

// Searches linearly; the first option in table order whose answers_to accepts the name wins.
const WindowOption* find_option(std::string_view name) {
  for (const auto& option : window_options()) {
    if (option.answers_to(name)) return &option;
  }
  return nullptr;
}

// Options that are not named keep WindowDefinition's default values, and reading stops at the
// first problem.
std::expected<WindowDefinition, WindowReadError> read_object(const json& object) {
  WindowDefinition definition;
  std::set<const WindowOption*> seen;
  for (const auto& [key, value] : object.items()) {
    const WindowOption* option = find_option(key);
    if (option == nullptr) return invalid(fmt::format("unknown window option `{}`", key));
    // A key and its alias name the same option.
    if (!seen.insert(option).second) {
      // The repeat is reported under the main key: {"user-agent": ..., "userAgent": ...} gives
      // "window option `userAgent` given twice".
      return invalid(fmt::format("window option `{}` given twice", option->key));
    }
    if (auto problem = option->read(value, definition)) {
      return invalid(fmt::format("window option `{}`: {}", option->key, *problem));
    }
  }
  return definition;
}

std::expected<WindowDefinition, WindowReadError> read_array(const json& values) {
  // The array must hold exactly one value per option. Value i goes to table entry i, and messages
  // count from 1, so a bad third value is reported for the url option as value 3.
  if (values.size() != window_option_count) {
    return invalid(fmt::format("expected {} window option values, got {}", window_option_count, values.size()));
  }
  WindowDefinition definition;
  for (std::size_t i = 0; i < window_option_count; ++i) {
    const WindowOption& option = window_options()[i];
    if (auto problem = option.read(values[i], definition)) {
      return invalid(fmt::format("window option `{}` (value {}): {}", option.key, i + 1, *problem));
    }
  }
  return definition;
}

}  // namespace

std::expected<WindowDefinition, WindowReadError> read_window_definition_from_value(const json& value) {
  std::expected<WindowDefinition, WindowReadError> read =
      value.is_object()  ? read_object(value)
      : value.is_array() ? read_array(value)
                         : invalid("expected a window object or an array of window option values");
  // Applies to both forms after reading; an empty label passes this check.
  if (read && !is_valid_window_label(read->label)) return invalid(std::string(window_label_rule));
  return read;
}

std::expected<WindowDefinition, WindowReadError> read_window_definition(std::string_view json_text) {
  // The parsed value keeps only the last of repeated keys, so they are caught
  // while parsing: one set of keys per open object.
  std::vector<std::set<std::string>> open_objects;
  std::optional<std::string> repeated;
  // Returning true keeps every value. Each nested object pushes its own key set, so the same key
  // in two different objects is allowed. Only the first repeated key is kept.
  const json::parser_callback_t watch = [&](int, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start: open_objects.emplace_back(); break;
      case json::parse_event_t::object_end:
        if (!open_objects.empty()) open_objects.pop_back();
        break;
      case json::parse_event_t::key:
        if (!repeated && !open_objects.empty() && !open_objects.back().insert(parsed.get<std::string>()).second) {
          repeated = parsed.get<std::string>();
        }
        break;
      default: break;
    }
    return true;
  };
  // With exceptions off, malformed text yields a discarded value, which is checked before repeated
  // keys.
  const json value = json::parse(json_text.begin(), json_text.end(), watch, /*allow_exceptions=*/false);
  if (value.is_discarded()) return invalid("the window object is not valid JSON");
  if (repeated) return invalid(fmt::format("key `{}` given twice", *repeated));
  return read_window_definition_from_value(value);
}

}  // namespace velmora::definition
