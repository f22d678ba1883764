#pragma once
// JSON values written as compact text for the page: byte for byte what
// nlohmann's dump(-1, ' ', false, replace) writes, which answers have always
// been, in a fraction of its time (unescaped runs of a string are copied
// whole).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace velmora::shell::bridge {

void append_json_text(std::string& out, const nlohmann::json& value);
void append_json_text(std::vector<std::uint8_t>& out, const nlohmann::json& value);
// Whether the bytes are valid UTF-8 (checked many bytes at a time).
bool is_valid_utf8(std::string_view text);

std::string json_text(const nlohmann::json& value);

// `text` as a JSON string, which is also a JS string literal that no text
// can end early.
std::string js_string(std::string_view text);

}  // namespace velmora::shell::bridge
