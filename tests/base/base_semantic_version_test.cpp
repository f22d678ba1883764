/*
 * Checks SemanticVersion::parse in both directions. A table of accepted texts must parse to the
 * expected five fields and print back byte for byte through to_string. A table of rejected texts
 * must fail with a description that names the fault. Each table is walked in a loop under
 * SCOPED_TRACE, so a failure names the input that caused it.
 */
#include "velmora/base/semantic_version.hpp"

#include <gtest/gtest.h>

namespace velmora::base {
namespace {

// One accepted input and the value it must parse to. The braces in the table give major, minor,
// patch, pre-release and build in that order, as the "-" and "+" rows show.
struct Accepted {
  std::string_view text;
  SemanticVersion version;
};

TEST(SemanticVersion, AcceptsValidVersionsAndFormatsThemBackExactly) {
  // The 18446744073709551615 row is the largest value a 64-bit unsigned field can hold. The
  // rejection table pairs it with 18446744073709551616, which must fail.
  const Accepted cases[] = {
      {"1.0.0", {1, 0, 0, "", ""}},
      {"0.0.0", {0, 0, 0, "", ""}},
      {"10.20.30", {10, 20, 30, "", ""}},
      {"18446744073709551615.0.18446744073709551615", {18446744073709551615u, 0, 18446744073709551615u, "", ""}},
      {"1.2.3-alpha.1", {1, 2, 3, "alpha.1", ""}},
      {"1.0.0-0.3.7", {1, 0, 0, "0.3.7", ""}},
      {"1.0.0-x-y-z.--", {1, 0, 0, "x-y-z.--", ""}},
      {"1.0.0-alpha.0a", {1, 0, 0, "alpha.0a", ""}},
      {"1.0.0+001", {1, 0, 0, "", "001"}},
      {"1.2.3-rc.1+build.5-x", {1, 2, 3, "rc.1", "build.5-x"}},
      {"1.0.0-a+b-c", {1, 0, 0, "a", "b-c"}},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    const auto parsed = SemanticVersion::parse(text);
    // ASSERT ends the whole test before *parsed could be read from an error, and it streams the
    // error's description.
    ASSERT_TRUE(parsed.has_value()) << parsed.error().describe();
    EXPECT_EQ(*parsed, expected);
    // The round trip must reproduce the input exactly, so leading zeros in build metadata such as
    // "001" survive.
    EXPECT_EQ(parsed->to_string(), text);
  }
}

struct Rejected {
  std::string_view text;
  // A substring that the error description must contain, rather than the whole message.
  std::string_view description_mentions;
};

TEST(SemanticVersion, RejectsMalformedVersionsSayingWhatIsWrong) {
  const Rejected cases[] = {
      {"", "empty"},
      {" 1.0.0", "major"},
      {"1.0.0 ", "after the patch"},
      {"v1.0.0", "major"},
      {"-1.0.0", "major"},
      {"1.0", "before the patch"},
      {"1", "before the minor"},
      {"1..0", "minor"},
      {"1.0.0.0", "after the patch"},
      {"01.0.0", "leading zero in the major"},
      {"1.01.0", "leading zero in the minor"},
      {"1.0.01", "leading zero in the patch"},
      {"18446744073709551616.0.0", "major version does not fit in 64 bits"},
      {"1.99999999999999999999.0", "minor version does not fit in 64 bits"},
      {"1.0.0-", "empty pre-release"},
      {"1.0.0+", "empty build metadata"},
      {"1.0.0-+b", "empty pre-release"},
      {"1.0.0-01", "leading zero"},
      {"1.0.0-a..b", "empty identifier in the pre-release"},
      {"1.0.0-a.", "empty identifier in the pre-release"},
      {"1.0.0+a.", "empty identifier in the build metadata"},
      {"1.0.0+a+b", "invalid character '+' in the build metadata"},
      {"1.0.0-a_b", "invalid character '_' in the pre-release"},
      {"1.0.0-\xc3\xa9", "pre-release"},
  };
  for (const auto& [text, mentions] : cases) {
    SCOPED_TRACE(text);
    const auto parsed = SemanticVersion::parse(text);
    // The streamed message is built only when the assertion fails, that is, only when parsed holds
    // a value, so the -> is reached only then.
    ASSERT_FALSE(parsed.has_value()) << "parsed as " << parsed->to_string();
    // find returns npos when the substring is absent; the full description is streamed so the
    // actual wording shows.
    EXPECT_NE(parsed.error().describe().find(mentions), std::string::npos) << parsed.error().describe();
  }
}

}  // namespace
}  // namespace velmora::base
