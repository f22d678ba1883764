/*
 * Writes nlohmann JSON values as compact JSON text into either a string or a byte vector. Strings
 * that are valid UTF-8 are copied in runs, scanning eight bytes at a time for characters that need
 * escaping. Invalid strings, and the binary and discarded kinds, go through nlohmann's own dump
 * instead. The same writer backs js_string, which makes JS string literals, and is_valid_utf8.
 */
#include "velmora/shell/bridge/json_text.hpp"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace velmora::shell::bridge {
namespace {

std::string nlohmann_text(const nlohmann::json& value) {
  // An indent of -1 gives compact text, and ensure_ascii false keeps non-ASCII characters as they
  // are. The replace handler writes U+FFFD for invalid UTF-8 instead of throwing.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Grows geometrically, so that a large string is copied in once and many
// small ones do not each reallocate.
template <class Out>
void make_room(Out& out, std::size_t extra) {
  // For example, with capacity 100, size 90 and 30 extra bytes, this reserves max(120, 200) = 200.
  if (out.capacity() - out.size() < extra) out.reserve(std::max(out.size() + extra, 2 * out.capacity()));
}

template <class Out>
void append(Out& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

// Whether any of the eight bytes is a control character, '"' or '\'.
bool needs_escape(std::uint64_t word) {
  constexpr std::uint64_t ones = 0x0101010101010101;
  constexpr std::uint64_t high = 0x8080808080808080;
  const auto has_zero = [](std::uint64_t w) { return (w - ones) & ~w & high; };
  // The first term sets a byte's high bit when the byte is below 0x20. XOR with a repeated '"' or
  // '\' turns matching bytes into zeros, which has_zero then finds. Bytes of 0x80 and above are
  // never flagged, because ~word clears their high bit. A false hit only costs a byte-by-byte
  // check, since the loop below rechecks each byte.
  return (((word - 0x20 * ones) & ~word & high) | has_zero(word ^ ('"' * ones)) | has_zero(word ^ ('\\' * ones))) != 0;
}

template <class Out>
void append_escape(Out& out, unsigned char c) {
  switch (c) {
    case '\b': return append(out, "\\b");
    case '\t': return append(out, "\\t");
    case '\n': return append(out, "\\n");
    case '\f': return append(out, "\\f");
    case '\r': return append(out, "\\r");
    case '"': return append(out, "\\\"");
    case '\\': return append(out, "\\\\");
    default: {
      static constexpr char digits[] = "0123456789abcdef";
      const char escape[] = {'\\', 'u', '0', '0', digits[c >> 4], digits[c & 0xf]};
      return append(out, {escape, sizeof escape});
    }
  }
}

// Valid UTF-8 is copied as it is but for the characters JSON escapes; text
// that is not valid UTF-8 gets nlohmann's own replacement characters.
template <class Out>
void append_string(Out& out, std::string_view text, const nlohmann::json* as_value) {
  // For a string value, the value itself is dumped. Object keys pass nullptr and get a temporary
  // json built from the text.
  if (!simdjson::validate_utf8(text.data(), text.size())) {
    append(out, as_value != nullptr ? nlohmann_text(*as_value) : nlohmann_text(nlohmann::json(text)));
    return;
  }
  make_room(out, text.size() + 2);
  out.push_back('"');
  const char* at = text.data();
  const char* const end = at + text.size();
  const char* run = at;
  while (at < end) {
    // Skips clean eight-byte words. On a flagged word, or with fewer than eight bytes left, it
    // drops to the single-byte check below and then comes back. `run` marks the first byte not yet
    // copied.
    for (std::uint64_t word; end - at >= 8; at += 8) {
      std::memcpy(&word, at, sizeof word);
      if (needs_escape(word)) break;
    }
    if (at == end) break;
    const auto c = static_cast<unsigned char>(*at);
    if (c < 0x20 || c == '"' || c == '\\') {
      append(out, {run, static_cast<std::size_t>(at - run)});
      append_escape(out, c);
      run = at + 1;
    }
    ++at;
  }
  // Copies the bytes after the last escape in one piece.
  append(out, {run, static_cast<std::size_t>(end - run)});
  out.push_back('"');
}

template <class Out, class Number>
void append_integer(Out& out, Number number) {
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, number);
  append(out, {digits, static_cast<std::size_t>(written.ptr - digits)});
}

template <class Out>
void append_float(Out& out, double number) {
  // NaN and the infinities become null, because JSON has no text for them.
  if (!std::isfinite(number)) return append(out, "null");
  // The shortest text that reads back as the same number, as nlohmann's
  // serializer writes it.
  char digits[64];
  const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, number);
  append(out, {digits, static_cast<std::size_t>(end - digits)});
}

template <class Out>
void append_value(Out& out, const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::null: return append(out, "null");
    case Type::boolean: return append(out, value.get<bool>() ? "true" : "false");
    // Signed and unsigned are kept apart so that unsigned values above INT64_MAX print correctly.
    case Type::number_integer: return append_integer(out, value.get<std::int64_t>());
    case Type::number_unsigned: return append_integer(out, value.get<std::uint64_t>());
    case Type::number_float: return append_float(out, value.get<double>());
    case Type::string: return append_string(out, value.get_ref<const std::string&>(), &value);
    case Type::array: {
      out.push_back('[');
      bool first = true;
      for (const auto& item : value.get_ref<const nlohmann::json::array_t&>()) {
        if (!first) out.push_back(',');
        first = false;
        append_value(out, item);
      }
      out.push_back(']');
      return;
    }
    case Type::object: {
      out.push_back('{');
      bool first = true;
      // Keys come out in the object's own order, which for nlohmann::json's default map is sorted
      // by key.
      for (const auto& [key, item] : value.get_ref<const nlohmann::json::object_t&>()) {
        if (!first) out.push_back(',');
        first = false;
        append_string(out, key, nullptr);
        out.push_back(':');
        append_value(out, item);
      }
      out.push_back('}');
      return;
    }
    case Type::binary:
    case Type::discarded: break;
  }
  // Binary and discarded values fall back to nlohmann's own dump.
  append(out, nlohmann_text(value));
}

}  // namespace

void append_json_text(std::string& out, const nlohmann::json& value) { append_value(out, value); }
void append_json_text(std::vector<std::uint8_t>& out, const nlohmann::json& value) { append_value(out, value); }

bool is_valid_utf8(std::string_view text) { return simdjson::validate_utf8(text.data(), text.size()); }

std::string json_text(const nlohmann::json& value) {
  std::string text;
  append_value(text, value);
  return text;
}

// A JSON string is also a valid JS string literal, so quotes and backslashes in `text` cannot end
// it.
std::string js_string(std::string_view text) { return json_text(nlohmann::json(text)); }

}  // namespace velmora::shell::bridge
