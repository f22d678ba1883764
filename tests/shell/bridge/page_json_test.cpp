#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "generated_json.hpp"
#include "velmora/shell/bridge/page_json.hpp"

namespace velmora::shell::bridge {
namespace {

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
      {"]]][[", 2},  // not JSON: counted all the same
  };
  for (const auto& c : cases) EXPECT_EQ(json_nesting_depth(c.text, 100), c.depth) << c.text;
  // The scan stops once past the limit.
  EXPECT_EQ(json_nesting_depth(nested(1000), 10), 11u);
}

TEST(PageJson, TextsDeeperThanTheLimitAreRefusedBeforeParsing) {
  auto within = parse_page_json(nested(max_page_json_depth, R"("]]]")"));
  ASSERT_TRUE(within);
  const nlohmann::json* inner = &*within;
  for (std::size_t level = 0; level < max_page_json_depth; ++level) inner = &(*inner)[0];
  EXPECT_EQ(*inner, "]]]");
  EXPECT_EQ(parse_page_json(nested(max_page_json_depth + 1)).error(), too_deep_text);
  EXPECT_EQ(parse_page_json(nested(60000)).error(), too_deep_text);
  EXPECT_EQ(parse_page_json("[1,").error(), not_json_text);
}

struct PassedOnCase {
  std::string text;
  std::string_view value;                     // the rest of the arguments, dumped
  std::optional<std::string_view> passed_on;  // the text of "payload"
};

TEST(PageJson, ThePassedOnMemberKeepsThePagesTextWithoutBlanks) {
  const PassedOnCase cases[] = {
      {R"({"event": "a", "payload": {"b": 1, "a": [1.50, 2e3, -0, "x  y\n"]}})", R"({"event":"a"})",
       R"({"b":1,"a":[1.50,2e3,-0,"x  y\n"]})"},
      {R"({"payload": 1, "event": "a", "payload" : [ 2 ] })", R"({"event":"a"})", "[2]"},  // the last one counts
      {R"({"pay\u006coad": "\u00e9"})", "{}", R"("\u00e9")"},
      {R"({"payload": null})", "{}", "null"},
      {R"({"event": "a", "other": {"payload": 1}})", R"({"event":"a","other":{"payload":1}})", std::nullopt},
      {R"([{"payload": 1}])", R"([{"payload":1}])", std::nullopt},
      // After a byte order mark, and in a text with a number past 64 bits,
      // which simdjson leaves to nlohmann: the page's own text all the same.
      {"\xEF\xBB\xBF{\"payload\": {\"b\": 1, \"a\": 2}}", "{}", R"({"b":1,"a":2})"},
      {R"({"payload": [123456789012345678901234567890], "b": 1})", R"({"b":1})", "[123456789012345678901234567890]"},
      {R"({"big": 123456789012345678901234567890, "payload": {"b": 1, "a": 2}})", R"({"big":1.2345678901234568e+29})",
       R"({"b":1,"a":2})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = parse_page_arguments(c.text, "payload");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->value.dump(), c.value);
    EXPECT_EQ(read->passed_on, c.passed_on);
  }
  // Without a name nothing is taken out.
  EXPECT_EQ(parse_page_arguments(R"({"payload": 1})", "")->value.dump(), R"({"payload":1})");
  EXPECT_EQ(parse_page_arguments(R"({"payload": 1})", "")->passed_on, std::nullopt);
}

TEST(PageJson, ThePassedOnMemberIsCheckedLikeTheRest) {
  const std::string deep = R"({"payload": )" + nested(max_page_json_depth) + "}";
  EXPECT_EQ(parse_page_arguments(deep, "payload").error(), too_deep_text);
  EXPECT_EQ(parse_page_arguments(R"({"payload": [1,]})", "payload").error(), not_json_text);
  EXPECT_EQ(parse_page_arguments("{\"payload\": \"\xFF\"}", "payload").error(), not_json_text);
}

// The passed-on text is the page's own, compacted; it reads back as the
// member the whole model holds, and the rest is the model without it.
TEST(PageJson, GeneratedPayloadsPassOnAsTheirOwnValue) {
  GeneratedJson generated;
  for (int i = 0; i < 2000; ++i) {
    const nlohmann::json payload = generated.value();
    const std::string text = nlohmann::json{{"event", "e"}, {"payload", payload}}.dump(
        i % 2 == 0 ? -1 : 1, ' ', false, nlohmann::json::error_handler_t::replace);
    SCOPED_TRACE(text);
    const auto whole = parse_page_json(text);
    const auto read = parse_page_arguments(text, "payload");
    ASSERT_EQ(whole.has_value(), read.has_value());
    if (!whole) continue;
    ASSERT_TRUE(read->passed_on.has_value());
    // Compact or indented, the page's text of the payload comes out compact.
    EXPECT_EQ(*read->passed_on, payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    EXPECT_EQ(nlohmann::json::parse(*read->passed_on).dump(), (*whole)["payload"].dump());
    EXPECT_EQ(read->value.dump(), R"({"event":"e"})");
  }
}

// Same kinds all the way down. "-0" reads as an unsigned zero, where
// nlohmann made a signed one: the one difference, and no reader of
// arguments tells them apart.
bool same_kinds(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.is_number_integer() && b.is_number_integer() && a == 0 && b == 0) return true;
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!same_kinds(a[i], b[i])) return false;
  } else if (a.is_object()) {
    for (auto it = a.begin(), other = b.begin(); it != a.end(); ++it, ++other)
      if (!same_kinds(*it, *other)) return false;
  }
  return true;
}

// What nlohmann's parser made of the text before: refused alike, or the same
// value of the same kinds.
void expect_read_as_before(std::string_view text) {
  const auto before = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  const auto read = parse_page_json(text);
  if (before.is_discarded()) {
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), not_json_text);
    return;
  }
  ASSERT_TRUE(read);
  EXPECT_EQ(read->dump(), before.dump());
  EXPECT_TRUE(same_kinds(*read, before));
}

TEST(PageJson, TextsReadAsBefore) {
  const std::string_view cases[] = {"0",
                                    "-0",
                                    "-0.0",
                                    "1.0",
                                    "1E2",
                                    "1e-400",
                                    "1e400",
                                    "-1e400",
                                    "01",
                                    "1.",
                                    "-",
                                    "tru",
                                    "nul",
                                    "18446744073709551615",
                                    "18446744073709551616",
                                    "-9223372036854775808",
                                    "-9223372036854775809",
                                    "123456789012345678901234567890",
                                    "0.1",
                                    "2.2250738585072011e-308",
                                    "4.9e-324",
                                    R"("\ud83d\ude00")",
                                    R"("\ud800")",
                                    R"("\udc00")",
                                    R"("\ud800\u0041")",
                                    R"("\u0000 \/ \b")",
                                    "\"a\x01\"",
                                    "\"\x7f\"",
                                    "\"\xFF\"",
                                    "\"\xED\xA0\x80\"",
                                    "\"\xC3\xA9\"",
                                    "\xEF\xBB\xBF[]",
                                    "\xEF\xBB[]",
                                    " \t\n\r[ ] ",
                                    "\f5",
                                    "[] x",
                                    "",
                                    " ",
                                    "[1,]",
                                    "{\"a\":1,}",
                                    R"({"a":1,"a":2,"b":{"a":[]},"a":3})",
                                    R"({"":null})",
                                    "{\"a\" 1}",
                                    "[true,false,null]",
                                    std::string_view("[1]\0", 4),
                                    std::string_view("\"a\0b\"", 5),
                                    std::string_view("\0", 1)};
  for (std::string_view text : cases) {
    SCOPED_TRACE(text);
    expect_read_as_before(text);
  }
}

TEST(PageJson, GeneratedTextsReadAsBefore) {
  GeneratedJson generated;
  std::mt19937_64 random(20241216);
  const auto pick = [&random](std::size_t choices) {
    return std::uniform_int_distribution<std::size_t>(0, choices - 1)(random);
  };
  for (int i = 0; i < 3000; ++i) {
    std::string text =
        generated.value().dump(pick(2) == 0 ? -1 : 1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Most texts are broken a little: a byte put in, taken out or changed.
    for (std::size_t edits = pick(3); edits > 0 && !text.empty(); --edits) {
      const std::size_t at = pick(text.size());
      const char byte = static_cast<char>(pick(256));
      switch (pick(3)) {
        case 0: text.insert(at, 1, byte); break;
        case 1: text.erase(at, 1); break;
        default: text[at] = byte; break;
      }
    }
    SCOPED_TRACE(text);
    ASSERT_NO_FATAL_FAILURE(expect_read_as_before(text));
  }
}

}  // namespace
}  // namespace velmora::shell::bridge
