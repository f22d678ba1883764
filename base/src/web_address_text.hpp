#pragma once
// Code-point text for the address parser: byte decoding, UTF-8 encoding and
// the percent-encode sets the parser appends with.

#include <string>
#include <string_view>

namespace velmora::base::web_address {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Bytes to code points the way the Encoding Standard's UTF-8 decoder does:
// each maximal invalid subsequence becomes one U+FFFD.
std::u32string decode_utf8(std::string_view bytes);

void append_utf8(std::string& out, char32_t code_point);
std::string encode_utf8(std::u32string_view code_points);
// ASCII is its own UTF-8.
inline std::string encode_utf8(std::string_view ascii) { return std::string(ascii); }

constexpr bool is_ascii(std::string_view bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

enum class EncodeSet { C0Control, Fragment, Query, SpecialQuery, Path, Userinfo };

bool in_encode_set(char32_t code_point, EncodeSet set);

// Appends the code point, percent-encoding its UTF-8 bytes when it is in the set.
void append_percent_encoded(std::string& out, char32_t code_point, EncodeSet set);

// "%XY" sequences become their byte; anything else is copied.
std::string percent_decode(std::string_view text);

constexpr bool is_ascii_alpha(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }
constexpr bool is_ascii_hex_digit(char32_t c) {
  return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr bool is_ascii_alphanumeric(char32_t c) { return is_ascii_alpha(c) || is_ascii_digit(c); }
constexpr char32_t ascii_lower(char32_t c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }
constexpr int hex_value(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

}  // namespace velmora::base::web_address
