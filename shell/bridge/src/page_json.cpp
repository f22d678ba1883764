#include "velmora/shell/bridge/page_json.hpp"

#include <simdjson.h>

#include <algorithm>
#include <new>

namespace velmora::shell::bridge {
namespace {

// The value nlohmann's parser would have built from the same text: objects
// keep the last of repeated keys, integers that are not negative are
// unsigned.
nlohmann::json value_of(simdjson::dom::element element, std::string_view skipped_member = {});

nlohmann::json value_of(simdjson::dom::element element, std::string_view skipped_member) {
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
      for (const auto [key, item] : object)
        if (skipped_member.empty() || key != skipped_member) members.insert_or_assign(std::string(key), value_of(item));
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

// The text of the last member `name` of a valid object, as the page wrote
// it; nothing when the text is not an object or has no such member.
std::optional<std::string_view> member_text(std::string_view text, std::string_view name) {
  thread_local simdjson::ondemand::parser parser;
  const simdjson::padded_string padded(text);
  simdjson::ondemand::document document;
  simdjson::ondemand::object object;
  if (parser.iterate(padded).get(document) != simdjson::SUCCESS || document.get_object().get(object))
    return std::nullopt;
  std::optional<std::string_view> found;
  for (auto field : object) {
    std::string_view key;
    simdjson::ondemand::value value;
    if (field.unescaped_key().get(key) || field.value().get(value)) return std::nullopt;
    if (key != name) continue;
    simdjson::ondemand::json_type type;
    if (value.type().get(type)) return std::nullopt;
    std::string_view raw;
    simdjson::ondemand::array array;
    simdjson::ondemand::object inner;
    if (type == simdjson::ondemand::json_type::array) {
      if (value.get_array().get(array) || array.raw_json().get(raw)) return std::nullopt;
    } else if (type == simdjson::ondemand::json_type::object) {
      if (value.get_object().get(inner) || inner.raw_json().get(raw)) return std::nullopt;
    } else {
      raw = value.raw_json_token();
    }
    // A view of the padded copy, turned into one of `text`.
    found = text.substr(static_cast<std::size_t>(raw.data() - padded.data()), raw.size());
  }
  return found;
}

simdjson::dom::parser depth_limited_parser() {
  simdjson::dom::parser parser;
  // Larger texts grow the parser and keep its depth.
  if (parser.allocate(simdjson::dom::MINIMAL_DOCUMENT_CAPACITY, max_page_json_depth) != simdjson::SUCCESS)
    throw std::bad_alloc();
  return parser;
}

// JSON text without the blanks between its tokens.
std::string compact(std::string_view text) {
  std::string out(text.size() + simdjson::SIMDJSON_PADDING, '\0');
  std::size_t length = 0;
  if (simdjson::minify(text.data(), text.size(), out.data(), length) != simdjson::SUCCESS) return std::string(text);
  out.resize(length);
  return out;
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

std::optional<std::vector<std::string_view>> string_list_of(std::string_view text) {
  thread_local simdjson::dom::parser parser = depth_limited_parser();
  simdjson::dom::array array;
  if (text.empty() || parser.parse(text.data(), text.size()).get(array) != simdjson::SUCCESS) return std::nullopt;
  std::vector<std::string_view> list;
  list.reserve(array.size());
  for (const simdjson::dom::element item : array) {
    std::string_view string;
    if (item.get_string().get(string) != simdjson::SUCCESS) return std::nullopt;
    list.push_back(string);
  }
  return list;
}

std::expected<nlohmann::json, std::string_view> parse_page_json(std::string_view text) {
  auto read = parse_page_arguments(text, {});
  if (!read) return std::unexpected(read.error());
  return std::move(read->value);
}

bool is_json_text(std::string_view text) {
  thread_local simdjson::dom::parser parser;
  simdjson::dom::element document;
  return !text.empty() && parser.parse(text.data(), text.size()).get(document) == simdjson::SUCCESS;
}

std::expected<PageArguments, std::string_view> parse_page_arguments(std::string_view text, std::string_view passed_on) {
  // A byte order mark is no part of the value; both readers below take the
  // text without it.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (text.empty()) return std::unexpected(not_json_text);  // and simdjson is never handed a null text
  // A call without arguments, the most common of all.
  if (text == "{}") return PageArguments{.value = nlohmann::json::object(), .passed_on = std::nullopt};
  // simdjson reads the text many times faster than nlohmann does, and stops
  // at the same depth as the scan below, so a text it takes needs no scan.
  thread_local simdjson::dom::parser parser = depth_limited_parser();
  simdjson::dom::element document;
  PageArguments read;
  if (parser.parse(text.data(), text.size()).get(document) == simdjson::SUCCESS) {
    if (!passed_on.empty() && document.is_object()) {
      if (const auto member = member_text(text, passed_on)) {
        read.value = value_of(document, passed_on);
        read.passed_on = compact(*member);
        return read;
      }
    }
    read.value = value_of(document);
  } else {
    // The scan counts every bracket a valid text holds, so nothing deeper
    // than the limit is ever built, nor walked while building. What simdjson
    // refuses (integers past 64 bits) nlohmann still judges, so the same
    // texts are taken as before.
    if (json_nesting_depth(text, max_page_json_depth) > max_page_json_depth) return std::unexpected(too_deep_text);
    read.value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (read.value.is_discarded()) return std::unexpected(not_json_text);
    // The member goes on as the page wrote it here too: reading it on demand
    // never turns its numbers into values.
    if (!passed_on.empty() && read.value.is_object()) {
      if (const auto member = member_text(text, passed_on)) {
        read.passed_on = compact(*member);
        read.value.erase(std::string(passed_on));
      }
    }
  }
  return read;
}

}  // namespace velmora::shell::bridge
