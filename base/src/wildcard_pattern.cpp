/*
 * Compiles glob-like patterns into tokens and matches UTF-8 text against them one character at a
 * time. Pattern and text both pass through decode_at, so they compare as code points, and
 * undecodable bytes map to values above the Unicode range. compile runs Compiler once and stores
 * the source and the tokens. matches decodes the text and walks the tokens, keeping the latest
 * star as its only backtrack point.
 */
#include "velmora/base/wildcard_pattern.hpp"

#include <fmt/format.h>

namespace velmora::base {
namespace {

// Bytes that are not valid UTF-8 become characters above the Unicode range,
// so they match only themselves (or `?`, or a negated class).
constexpr char32_t invalid_byte_base = 0x110000;

// A decoded character together with the number of bytes it used.
struct Decoded {
  char32_t character;
  std::size_t length;
};

// Any bad lead byte, truncation, bad continuation, overlong form, surrogate or value above
// U+10FFFF yields one invalid character of length 1, so decoding resumes at the next byte; C0 80
// gives two invalid characters.
Decoded decode_at(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const Decoded invalid{invalid_byte_base + lead, 1};
  if (lead < 0x80) return {lead, 1};

  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return invalid;
  }
  if (at + length > text.size()) return invalid;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(at + i);
    if ((next & 0xC0) != 0x80) return invalid;
    value = (value << 6) | (next & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return invalid;
  return {value, length};
}

std::vector<char32_t> decode(std::string_view text) {
  std::vector<char32_t> characters;
  characters.reserve(text.size());
  // Each step advances by at least one byte, so the loop always ends.
  for (std::size_t at = 0; at < text.size();) {
    const Decoded d = decode_at(text, at);
    characters.push_back(d.character);
    at += d.length;
  }
  return characters;
}

using Token = WildcardPattern::Token;

// Reads the source left to right, with at_ as a byte offset; the positions in its errors are byte
// offsets too.
class Compiler {
 public:
  explicit Compiler(std::string_view source) : source_(source) {}

  std::expected<std::vector<Token>, PatternError> run() {
    std::vector<Token> tokens;
    while (at_ < source_.size()) {
      const std::size_t start = at_;
      const char32_t c = take();
      if (c == U'*') {
        // A run of stars means the same as one.
        if (tokens.empty() || tokens.back().kind != Token::Kind::any_run)
          tokens.push_back(Token{Token::Kind::any_run, 0, false, {}});
      } else if (c == U'?') {
        tokens.push_back(Token{Token::Kind::any_one, 0, false, {}});
      } else if (c == U'[') {
        auto cls = character_class(start);
        if (!cls) return std::unexpected(std::move(cls.error()));
        tokens.push_back(std::move(*cls));
      } else {
        // A backslash makes the next character literal, whatever it is, including '*', '?' and
        // '['.
        auto literal = c == U'\\' ? escaped(start) : std::expected<char32_t, PatternError>(c);
        if (!literal) return std::unexpected(std::move(literal.error()));
        tokens.push_back(Token{Token::Kind::literal, *literal, false, {}});
      }
    }
    return tokens;
  }

 private:
  std::string_view source_;
  std::size_t at_ = 0;

  bool at_end() const { return at_ >= source_.size(); }

  char32_t take() {
    const Decoded d = decode_at(source_, at_);
    at_ += d.length;
    return d.character;
  }

  char32_t peek() const { return decode_at(source_, at_).character; }

  std::expected<char32_t, PatternError> escaped(std::size_t backslash) {
    // The error points at the backslash itself.
    if (at_end()) return std::unexpected(PatternError{backslash, "dangling escape at the end"});
    return take();
  }

  std::expected<Token, PatternError> character_class(std::size_t open) {
    Token token{Token::Kind::character_class, 0, false, {}};
    const PatternError unclosed{open, "unclosed character class"};
    // A leading '!' or '^' negates the class.
    if (!at_end() && (peek() == U'!' || peek() == U'^')) {
      token.negated = true;
      take();
    }
    bool first = true;
    for (;;) {
      if (at_end()) return std::unexpected(unclosed);
      const std::size_t item_start = at_;
      char32_t low = take();
      // While first is still set, a ']' is a literal member, so "[]a]" matches ']' or 'a'.
      if (low == U']' && !first) break;
      first = false;
      if (low == U'\\') {
        if (at_end()) return std::unexpected(unclosed);
        low = take();
      }
      char32_t high = low;
      // A `-` before the closing `]` is literal.
      if (!at_end() && peek() == U'-' && at_ + 1 < source_.size() && source_[at_ + 1] != ']') {
        take();
        high = take();
        if (high == U'\\') {
          if (at_end()) return std::unexpected(unclosed);
          high = take();
        }
        // A reversed range such as "[z-a]" fails, with the error placed at the start of the range.
        if (high < low) return std::unexpected(PatternError{item_start, "range out of order in character class"});
      }
      // A single character is stored as a range whose two ends are the same.
      token.ranges.emplace_back(low, high);
    }
    return token;
  }
};

// A star never matches a single character here; matches handles it instead.
bool token_matches(const Token& token, char32_t c) {
  switch (token.kind) {
    case Token::Kind::literal: return c == token.character;
    case Token::Kind::any_one: return true;
    case Token::Kind::character_class: {
      bool inside = false;
      for (const auto& [low, high] : token.ranges) inside = inside || (low <= c && c <= high);
      // Negation flips the membership result, so "[!a]" matches any character except 'a', invalid
      // bytes included.
      return inside != token.negated;
    }
    case Token::Kind::any_run: break;
  }
  return false;
}

}  // namespace

std::string PatternError::describe() const {
  return fmt::format("Pattern syntax error near position {}: {}", position, message);
}

// On failure no pattern is built, and the error from Compiler is returned unchanged.
std::expected<WildcardPattern, PatternError> WildcardPattern::compile(std::string_view source) {
  auto tokens = Compiler(source).run();
  if (!tokens) return std::unexpected(std::move(tokens.error()));
  WildcardPattern pattern;
  pattern.source_ = std::string(source);
  pattern.tokens_ = std::move(*tokens);
  return pattern;
}

bool WildcardPattern::matches(std::string_view text) const {
  const std::vector<char32_t> characters = decode(text);
  // Every token other than `*` takes exactly one character, so on a mismatch
  // it is enough to let the latest `*` take one more character: earlier stars
  // can never do better. That keeps the match at O(tokens × characters).
  std::size_t t = 0;
  std::size_t c = 0;
  // Using tokens_.size() as the index means no star has been seen yet.
  std::size_t star_token = tokens_.size();  // none yet
  std::size_t star_character = 0;
  while (c < characters.size()) {
    if (t < tokens_.size() && tokens_[t].kind == Token::Kind::any_run) {
      star_token = t++;
      // The star first takes zero characters; each later mismatch lets it take one more.
      star_character = c;
    } else if (t < tokens_.size() && token_matches(tokens_[t], characters[c])) {
      ++t;
      ++c;
    } else if (star_token != tokens_.size()) {
      // With "a*c" against "abc", 'c' fails on 'b', so the star takes 'b' and matching resumes at
      // 'c' in both pattern and text, which succeeds.
      t = star_token + 1;
      c = ++star_character;
    } else {
      return false;
    }
  }
  while (t < tokens_.size() && tokens_[t].kind == Token::Kind::any_run) ++t;
  // Every token must be used up: "a?" does not match "a".
  return t == tokens_.size();
}

}  // namespace velmora::base
