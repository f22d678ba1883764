#pragma once
// JSON text from a page, read with a nesting limit: copying, dumping or
// walking a value is recursive, so a deep enough text would overflow the
// stack wherever it is used later.

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// A call's arguments with the one member a command only passes on kept as
// the page wrote it, compacted: building a model of a large payload costs
// more than everything else about the call.
struct PageArguments {
  nlohmann::json value;                  // without the member passed on
  std::optional<std::string> passed_on;  // its JSON text, when the arguments are an object that has it
};

// As parse_page_json, with the member `passed_on` (the last of that name)
// taken out of an object as the page's own text, compacted; an empty name
// takes nothing out.
std::expected<PageArguments, std::string_view> parse_page_arguments(std::string_view text, std::string_view passed_on);

// Whether `text` is one valid JSON value, read without a model.
bool is_json_text(std::string_view text);

// The strings of `text` when it is a JSON array of strings and nothing else,
// read straight from it: a list of many thousands needs no model. The views
// hold until the next list is read on the same thread.
std::optional<std::vector<std::string_view>> string_list_of(std::string_view text);

}  // namespace velmora::shell::bridge
