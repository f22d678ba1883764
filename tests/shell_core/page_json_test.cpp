/*
 * Checks the guard in front of page JSON. json_nesting_depth counts the deepest nesting of [ and {
 * outside string literals, and stops one level past the limit it is given. parse_page_json refuses
 * texts deeper than max_page_json_depth with too_deep_text before parsing them, and refuses
 * malformed ones with not_json_text.
 */
#include <gtest/gtest.h>

#include <string>

#include "velmora/shell/page_json.hpp"

namespace velmora::shell {
namespace {

// Wraps inside in depth pairs of brackets: nested(2, "1") is "[[1]]".
std::string nested(std::size_t depth, std::string_view inside = "") {
  return std::string(depth, '[') + std::string(inside) + std::string(depth, ']');
}

struct DepthCase {
  std::string text;
  std::size_t depth;
};

TEST(PageJson, NestingCountsBracketsOutsideStringsOnly) {
  const DepthCase cases[] = {
      {"1", 0},
      {"[]", 1},
      {R"({"a": [1, {"b": []}], "c": {}})", 4},
      {R"(["[[[", "{{"])", 1},
      {R"(["\"[[", "\\", [[]]])", 3},  // escaped quotes and backslashes stay inside their strings
      {R"("\\"[[])", 2},
      {"]]][[", 2},                    // not JSON: counted all the same
  };
  // In R"("\\"[[])" the escaped backslash ends the string at the second quote, so the two brackets
  // after it count.
  for (const auto& c : cases) EXPECT_EQ(json_nesting_depth(c.text, 100), c.depth) << c.text;
  // The scan stops once past the limit.
  EXPECT_EQ(json_nesting_depth(nested(1000), 10), 11u);
}

TEST(PageJson, TextsDeeperThanTheLimitAreRefusedBeforeParsing) {
  auto within = parse_page_json(nested(max_page_json_depth, R"("]]]")"));
  ASSERT_TRUE(within);
  const nlohmann::json* inner = &*within;
  // Walks down max_page_json_depth arrays to the string, whose own brackets add nothing to the
  // depth.
  for (std::size_t level = 0; level < max_page_json_depth; ++level) inner = &(*inner)[0];
  EXPECT_EQ(*inner, "]]]");
  EXPECT_EQ(parse_page_json(nested(max_page_json_depth + 1)).error(), too_deep_text);
  EXPECT_EQ(parse_page_json(nested(60000)).error(), too_deep_text);
  EXPECT_EQ(parse_page_json("[1,").error(), not_json_text);
}

}  // namespace
}  // namespace velmora::shell
