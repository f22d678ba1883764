#include "velmora/shell/page_json.hpp"

#include <algorithm>

namespace velmora::shell {

std::size_t json_nesting_depth(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;  // the escaped character cannot end the string
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) break;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

std::expected<nlohmann::json, std::string_view> parse_page_json(std::string_view text) {
  // The scan counts every bracket a valid text holds, and the parser itself
  // does not recurse, so nothing deeper than the limit is ever built.
  if (json_nesting_depth(text, max_page_json_depth) > max_page_json_depth) return std::unexpected(too_deep_text);
  auto value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::unexpected(not_json_text);
  return value;
}

}  // namespace velmora::shell
