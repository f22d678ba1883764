#pragma once
// The window shell's reader of window objects: a JSON object keyed by option
// (or alias), or an array of all 61 option values in declared order. A left
// out option takes the shell default; an unknown or repeated key makes the
// object invalid.

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "velmora/base/message_error.hpp"
#include "velmora/definition/window_definition.hpp"

namespace velmora::definition {

using WindowReadError = base::MessageError;

// Reads JSON text. Repeated keys are seen here, at any depth.
std::expected<WindowDefinition, WindowReadError> read_window_definition(std::string_view json_text);

// Reads an already parsed value, whose parser has already dropped any
// repeated keys: prefer the text form for input from outside.
std::expected<WindowDefinition, WindowReadError> read_window_definition_from_value(const nlohmann::json& value);

}  // namespace velmora::definition
