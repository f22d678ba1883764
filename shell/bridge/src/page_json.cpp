#include "velmora/shell/bridge/page_json.hpp"

#include <simdjson.h>

#include <algorithm>

namespace velmora::shell::bridge {
namespace {

// The value nlohmann's parser would have built from the same text: objects
// keep the last of repeated keys, integers that are not negative are
// unsigned.
nlohmann::json value_of(simdjson::dom::element element) {
  using Type = simdjson::dom::element_type;
  switch (element.type()) {
    case Type::ARRAY: {
      nlohmann::json value = nlohmann::json::array();
      auto& items = value.get_ref<nlohmann::json::array_t&>();
      const simdjson::dom::array array = element.get_array().value_unsafe();
      items.reserve(array.size());
      for (simdjson::dom::element item : array) items.push_back(value_of(item));
      return value;
    }
    case Type::OBJECT: {
      nlohmann::json value = nlohmann::json::object();
      auto& members = value.get_ref<nlohmann::json::object_t&>();
      const simdjson::dom::object object = element.get_object().value_unsafe();
      for (const auto [key, item] : object) members.insert_or_assign(std::string(key), value_of(item));
      return value;
    }
    case Type::INT64: {
      const std::int64_t number = element.get_int64().value_unsafe();
      if (number >= 0) return static_cast<std::uint64_t>(number);
      return number;
    }
    case Type::UINT64: return element.get_uint64().value_unsafe();
    case Type::DOUBLE: return element.get_double().value_unsafe();
    case Type::STRING: return std::string(element.get_string().value_unsafe());
    case Type::BOOL: return element.get_bool().value_unsafe();
    case Type::NULL_VALUE: break;
  }
  return nullptr;
}

}  // namespace

std::size_t json_nesting_depth(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\')
        ++i;  // the escaped character cannot end the string
      else if (c == '"')
        in_string = false;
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
  // The scan counts every bracket a valid text holds, so nothing deeper than
  // the limit is ever built, nor walked while building.
  if (json_nesting_depth(text, max_page_json_depth) > max_page_json_depth) return std::unexpected(too_deep_text);
  // simdjson reads the text many times faster than nlohmann does. What it
  // refuses (a byte order mark, integers past 64 bits) nlohmann still judges,
  // so the same texts are taken as before.
  if (text.empty()) return std::unexpected(not_json_text);  // and simdjson is never handed a null text
  thread_local simdjson::dom::parser parser;
  simdjson::dom::element document;
  if (parser.parse(text.data(), text.size()).get(document) == simdjson::SUCCESS) return value_of(document);
  auto value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::unexpected(not_json_text);
  return value;
}

}  // namespace velmora::shell::bridge
