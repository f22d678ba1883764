#pragma once
// JSON text from a page, read with a nesting limit: copying, dumping or
// walking a value is recursive, so a deep enough text would overflow the
// stack wherever it is used later.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velmora::shell::bridge {

// Arrays and objects inside one another; no sensible front end comes near it.
inline constexpr std::size_t max_page_json_depth = 512;

inline constexpr std::string_view too_deep_text = "request body is nested too deeply";
inline constexpr std::string_view not_json_text = "request body is not valid JSON";

// The deepest nesting of arrays and objects in `text`, stopping as soon as
// it passes `limit`. Brackets inside strings do not count; the text need not
// be valid JSON.
std::size_t json_nesting_depth(std::string_view text, std::size_t limit);

// The value of `text`, or the reason it is refused: one of the texts above.
std::expected<nlohmann::json, std::string_view> parse_page_json(std::string_view text);

}  // namespace velmora::shell::bridge
