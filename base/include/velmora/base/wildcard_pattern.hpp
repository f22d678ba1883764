#pragma once
// Glob patterns: `*` (any run of characters), `?` (one character) and
// `[...]` classes (ranges, `!` or `^` negation). Matching is case-sensitive and
// works character by character (UTF-8 code points).

#include <cstddef>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct PatternError {
  std::size_t position = 0;  // byte offset in the pattern text
  std::string message;
  std::string describe() const;  // "Pattern syntax error near position N: message"
};

class WildcardPattern {
 public:
  static std::expected<WildcardPattern, PatternError> compile(std::string_view source);

  bool matches(std::string_view text) const;
  const std::string& source() const { return source_; }

  struct Token;  // compiled form
 private:
  std::string source_;
  std::vector<Token> tokens_;
  WildcardPattern() = default;
};

}  // namespace velmora
