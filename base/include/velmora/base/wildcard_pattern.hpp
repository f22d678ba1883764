#pragma once
// Glob patterns: `*` (any run of characters), `?` (one character), `[...]`
// classes (ranges, `!` or `^` negation; a `]` right after the opening or the
// negation is literal) and `\` taking the next character literally, inside
// classes too. Matching is case-sensitive and works character by character
// (UTF-8 code points); a byte that is not valid UTF-8 counts as a character of
// its own.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::base {

struct PatternError {
  std::size_t position = 0;  // byte offset in the pattern text
  std::string message;
  std::string describe() const;  // "Pattern syntax error near position N: message"
};

class WildcardPattern {
 public:
  static std::expected<WildcardPattern, PatternError> compile(std::string_view source);

  // Whole-text match; runs in O(pattern × text) at worst, never exponential.
  bool matches(std::string_view text) const;
  const std::string& source() const { return source_; }

  // Compiled form: one token per pattern element.
  struct Token {
    enum class Kind : std::uint8_t { literal, any_one, any_run, character_class };
    Kind kind = Kind::literal;
    char32_t character = 0;                               // literal
    bool negated = false;                                 // character_class
    std::vector<std::pair<char32_t, char32_t>> ranges{};  // character_class, inclusive
  };

 private:
  std::string source_;
  std::vector<Token> tokens_;
  WildcardPattern() = default;
};

}  // namespace velmora::base
