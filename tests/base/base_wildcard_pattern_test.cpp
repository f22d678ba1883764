/*
 * Tests WildcardPattern. compile turns a pattern text into a matcher or into a syntax error with a
 * position, and matches tests a whole text against it. The first table covers literal text, stars,
 * single-character ?, bracket classes with ranges and negation, backslash escapes and bytes that
 * are not UTF-8; each row also checks that source returns the pattern text unchanged. A second
 * table pins the exact error strings, and a last test makes sure matching with many stars finishes
 * on a long text.
 */
#include "velmora/base/wildcard_pattern.hpp"

#include <gtest/gtest.h>

namespace velmora::base {
namespace {

// One pattern, one text, and whether the whole text must match. There is no search inside the
// text, as the "main" against "main2" row shows.
struct MatchCase {
  std::string_view pattern;
  std::string_view text;
  bool matches;
};

TEST(WildcardPattern, MatchesWholeTextsCharacterByCharacter) {
  // Some rows are best read together. "[]]" matches "]" because a ] right after [ or [! is a
  // member, which is also why "[]" in the error table counts as unclosed. A "-" placed first or
  // last in a class is literal, * and ? inside a class are literal, and "[^a]" negates just as
  // "[!a]" does.
  const MatchCase cases[] = {
      // A plain pattern is one label exactly, case told apart.
      {"main", "main", true},
      {"main", "Main", false},
      {"main", "MAIN", false},
      {"main", "main2", false},
      {"main", "mai", false},
      {"main", "main ", false},
      {"main", " main", false},
      {"main", "", false},
      {"", "", true},
      {"", "a", false},
      // Stars.
      {"*", "", true},
      {"*", "any text at all", true},
      {"**", "", true},
      {"m*n", "main", true},
      {"m*n", "mn", true},
      {"m*n", "mainx", false},
      {"*in", "main", true},
      {"ma*", "ma", true},
      {"*a*b", "xaxb", true},
      {"*a*b", "xaxbx", false},
      {"a*b*c", "abbbcbc", true},
      {"a*b*c", "abbbcb", false},
      // `?` takes one code point, not one byte.
      {"?", "a", true},
      {"?", "", false},
      {"?*?", "a", false},
      {"?*?", "ab", true},
      {"?", "\xc3\xa9", true},
      {"??", "\xc3\xa9", false},
      {"caf?", "caf\xc3\xa9", true},
      {"?", "\xf0\x9f\x99\x82", true},
      // Classes.
      {"[abc]", "b", true},
      {"[abc]", "d", false},
      {"[abc]", "", false},
      {"[a-c]x", "bx", true},
      {"[a-c]x", "dx", false},
      {"[!a-c]", "d", true},
      {"[!a-c]", "b", false},
      {"[^a]", "b", true},
      {"[!a]", "\xc3\xa9", true},
      {"[]]", "]", true},
      {"[!]]", "]", false},
      {"[!]]", "a", true},
      {"[a-]", "-", true},
      {"[-a]", "-", true},
      {"[\xc3\xa9-\xc3\xab]", "\xc3\xaa", true},
      {"[\xc3\xa9-\xc3\xab]", "e", false},
      {"[*?]", "?", true},
      {"[*?]", "a", false},
      // Escapes.
      {"\\*", "*", true},
      {"\\*", "a", false},
      {"a\\?", "a?", true},
      {"a\\?", "ab", false},
      {"\\[a]", "[a]", true},
      {"[\\]]", "]", true},
      {"\\\\", "\\", true},
      // A byte that is not UTF-8 is a character of its own.
      {"\xff", "\xff", true},
      {"?", "\xff", true},
      {"a", "\xff", false},
      {"?", "\xc3", true},
  };
  for (const auto& [pattern, text, expected] : cases) {
    // Both the pattern and the text are needed to identify a row, so the trace is built from both
    // with testing::Message.
    SCOPED_TRACE(testing::Message() << "pattern \"" << pattern << "\", text \"" << text << "\"");
    const auto compiled = WildcardPattern::compile(pattern);
    // Every row in this table must compile; a compile failure stops the test and shows the error's
    // description.
    ASSERT_TRUE(compiled.has_value()) << compiled.error().describe();
    EXPECT_EQ(compiled->matches(text), expected);
    EXPECT_EQ(compiled->source(), pattern);
  }
}

// The full describe() text, compared exactly, so both the position and the message wording are
// fixed.
struct ErrorCase {
  std::string_view pattern;
  std::string_view describe;
};

TEST(WildcardPattern, CompileErrorsGiveTheirPositionAndMessage) {
  // Positions are byte offsets into the pattern. An unclosed class points at its "[" (0 in
  // "[main", 2 in "ab[c", 1 in "x[a\\"). A range out of order points at the range's first
  // character (1 in "[z-a]", 3 when two bytes come before the "["). A trailing backslash points at
  // itself.
  const ErrorCase cases[] = {
      {"[main", "Pattern syntax error near position 0: unclosed character class"},
      {"ab[c", "Pattern syntax error near position 2: unclosed character class"},
      {"[]", "Pattern syntax error near position 0: unclosed character class"},
      {"[!]", "Pattern syntax error near position 0: unclosed character class"},
      {"x[a\\", "Pattern syntax error near position 1: unclosed character class"},
      {"[z-a]", "Pattern syntax error near position 1: range out of order in character class"},
      {"\xc3\xa9[b-a]", "Pattern syntax error near position 3: range out of order in character class"},
      {"x\\", "Pattern syntax error near position 1: dangling escape at the end"},
  };
  for (const auto& [pattern, describe] : cases) {
    SCOPED_TRACE(pattern);
    const auto compiled = WildcardPattern::compile(pattern);
    ASSERT_FALSE(compiled.has_value());
    EXPECT_EQ(compiled.error().describe(), describe);
  }
}

// There are ten "*a" pieces and then "*b". A matcher that retried every split point for every star
// would take far too long on 200,000 bytes, so this test finishes only if matching avoids that.
TEST(WildcardPattern, ManyStarsAgainstALongTextFinish) {
  const auto compiled = WildcardPattern::compile("*a*a*a*a*a*a*a*a*a*a*b");
  ASSERT_TRUE(compiled.has_value());
  std::string text(200'000, 'a');
  // The text is all 'a', so the final b is never found and the match must fail; this is the case
  // that forces the most retries.
  EXPECT_FALSE(compiled->matches(text));
  // Now the text ends in b, and every a piece can be placed before it.
  text.back() = 'b';
  EXPECT_TRUE(compiled->matches(text));
}

}  // namespace
}  // namespace velmora::base
