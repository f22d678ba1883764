// Wildcard matcher: a pattern compiles exactly when a plain reading of the
// documented syntax accepts it, and then matches exactly the texts that a
// table-driven reference match accepts. The matcher's promised bound
// (pattern × text steps) is held by libFuzzer's -timeout.
// Input: the pattern, then optionally a newline and the text.

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "support/fuzz_property.hpp"
#include "velmora/base/wildcard_pattern.hpp"

namespace {

// A byte that is not part of well-formed UTF-8 stands for itself, above the
// Unicode range.
constexpr char32_t lone_byte = 0x110000;

// Well-formed UTF-8 by the Unicode table of byte sequences: the length the
// lead byte promises and the range its second byte must fall in.
struct LeadRule {
  std::size_t length;
  unsigned char second_low;
  unsigned char second_high;
};

std::optional<LeadRule> lead_rule(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return LeadRule{2, 0x80, 0xBF};
  if (lead == 0xE0) return LeadRule{3, 0xA0, 0xBF};
  if (lead == 0xED) return LeadRule{3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return LeadRule{3, 0x80, 0xBF};
  if (lead == 0xF0) return LeadRule{4, 0x90, 0xBF};
  if (lead == 0xF4) return LeadRule{4, 0x80, 0x8F};
  if (lead >= 0xF1 && lead <= 0xF3) return LeadRule{4, 0x80, 0xBF};
  return std::nullopt;
}

std::vector<char32_t> characters_of(std::string_view text) {
  std::vector<char32_t> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const auto rule = lead_rule(byte(0));
    bool well_formed =
        rule && at + rule->length <= text.size() && byte(1) >= rule->second_low && byte(1) <= rule->second_high;
    for (std::size_t i = 2; well_formed && i < rule->length; ++i) well_formed = byte(i) >= 0x80 && byte(i) <= 0xBF;
    if (byte(0) < 0x80) {
      out.push_back(byte(0));
      at += 1;
    } else if (!well_formed) {
      out.push_back(lone_byte + byte(0));
      at += 1;
    } else {
      char32_t value = byte(0) & (0xFF >> (rule->length + 1));
      for (std::size_t i = 1; i < rule->length; ++i) value = (value << 6) | (byte(i) & 0x3F);
      out.push_back(value);
      at += rule->length;
    }
  }
  return out;
}

struct Element {
  enum class Kind { literal, one, run, set } kind;
  char32_t character = 0;
  bool negated = false;
  std::vector<std::pair<char32_t, char32_t>> ranges{};
};

// The pattern's elements, or nothing for a pattern the syntax rejects.
std::optional<std::vector<Element>> read_pattern(const std::vector<char32_t>& p) {
  std::vector<Element> elements;
  std::size_t i = 0;
  const std::size_t n = p.size();
  // Reads the character at i, or the one after a backslash there.
  const auto take_maybe_escaped = [&]() -> std::optional<char32_t> {
    const char32_t c = p[i++];
    if (c != U'\\') return c;
    if (i == n) return std::nullopt;
    return p[i++];
  };
  while (i < n) {
    const char32_t c = p[i];
    if (c == U'*') {
      ++i;
      elements.push_back({Element::Kind::run});
    } else if (c == U'?') {
      ++i;
      elements.push_back({Element::Kind::one});
    } else if (c != U'[') {
      const auto literal = take_maybe_escaped();
      if (!literal) return std::nullopt;
      elements.push_back({Element::Kind::literal, *literal});
    } else {
      ++i;
      Element set{Element::Kind::set};
      if (i < n && (p[i] == U'!' || p[i] == U'^')) set.negated = true, ++i;
      for (bool first = true;; first = false) {
        if (i == n) return std::nullopt;
        if (p[i] == U']' && !first) {
          ++i;
          break;
        }
        const auto low = take_maybe_escaped();
        if (!low) return std::nullopt;
        char32_t high = *low;
        // "a-b" is a range unless the "-" is the last before "]".
        if (i + 1 < n && p[i] == U'-' && p[i + 1] != U']') {
          ++i;
          const auto end = take_maybe_escaped();
          if (!end || *end < *low) return std::nullopt;
          high = *end;
        }
        set.ranges.emplace_back(*low, high);
      }
      elements.push_back(std::move(set));
    }
  }
  return elements;
}

bool takes(const Element& e, char32_t c) {
  if (e.kind == Element::Kind::one) return true;
  if (e.kind == Element::Kind::literal) return e.character == c;
  bool inside = false;
  for (const auto& [low, high] : e.ranges) inside = inside || (low <= c && c <= high);
  return inside != e.negated;
}

// rest[j]: the elements from the current one on match the text from j on.
bool reference_match(const std::vector<Element>& elements, const std::vector<char32_t>& text) {
  const std::size_t m = text.size();
  std::vector<bool> rest(m + 1, false);
  rest[m] = true;
  for (std::size_t e = elements.size(); e-- > 0;) {
    std::vector<bool> row(m + 1, false);
    if (elements[e].kind == Element::Kind::run) {
      row[m] = rest[m];
      for (std::size_t j = m; j-- > 0;) row[j] = rest[j] || row[j + 1];
    } else {
      for (std::size_t j = 0; j < m; ++j) row[j] = takes(elements[e], text[j]) && rest[j + 1];
    }
    rest = std::move(row);
  }
  return rest[0];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using velmora::fuzz::require;
  const auto [pattern_text, text] = velmora::fuzz::split_first_line(velmora::fuzz::as_text(data, size));
  const auto pattern = velmora::base::WildcardPattern::compile(pattern_text);
  const auto elements = read_pattern(characters_of(pattern_text));
  require(pattern.has_value() == elements.has_value(), "the pattern compiles when the reference reads it");
  if (!pattern) return 0;
  const std::string_view subject = text.value_or(std::string_view());
  require(pattern->matches(subject) == reference_match(*elements, characters_of(subject)),
          "the pattern matches when the reference does");
  return 0;
}
