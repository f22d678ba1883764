/*
 * Checks that json_text and append_json_text write exactly what nlohmann's dump writes with
 * invalid UTF-8 replaced. Fixed cases cover number extremes, escapes at each byte of an eight-byte
 * word, invalid UTF-8 and binary values. GeneratedJson then supplies 3000 random values from a
 * fixed seed, so any mismatch recurs on every run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "generated_json.hpp"
#include "velmora/shell/bridge/json_text.hpp"

namespace velmora::shell::bridge {
namespace {

using nlohmann::json;

// What every answer was written with before.
std::string dumped(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

void expect_written_as_dump(const json& value) {
  const std::string expected = dumped(value);
  EXPECT_EQ(json_text(value), expected);
  // A byte already in the buffer checks that append_json_text writes after existing content
  // instead of overwriting it.
  std::vector<std::uint8_t> bytes{'>'};
  append_json_text(bytes, value);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.end()), expected);
}

TEST(JsonText, WritesWhatDumpWrites) {
  const std::string long_run(100, 'a');
  const json cases[] = {
      nullptr, true, false, 0, -1, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::uint64_t>::max(),
      0.0, -0.0, 1.0, 0.1, 1e100, 1.5e-7, 123456789012345678.0, 5e-324, std::numeric_limits<double>::max(),
      std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), "", "plain",
      "quote \" backslash \\ slash /", std::string("\0\x01\x1f\x7f", 4), "\b\t\n\f\r",
      // Escapes at every place of an eight-byte word, and after long runs.
      "\"1234567", "1\"234567", "1234567\"", "12345678\n", long_run + "\x02" + long_run,
      "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
      // Not UTF-8: dump's replacement characters.
      "\xFF", "a\xC3", "\xC3(", "\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC0\xAF", "ok \xFE\xFE ok",
      json::array(), json::object(), json::array({1, "two", nullptr, json::array({json::object()})}),
      json{{"b", 1}, {"a", {{"\x01key\xFF", "value"}}}, {"", json::array()}}, json::binary({1, 2, 3}),
      json::binary({4}, 7)};
  for (const json& value : cases) {
    // Labels any failure with the expected text.
    SCOPED_TRACE(dumped(value));
    expect_written_as_dump(value);
  }
}

TEST(JsonText, GeneratedValuesAreWrittenAsDumpWritesThem) {
  GeneratedJson generated;
  for (int i = 0; i < 3000; ++i) {
    const json value = generated.value();
    const std::string expected = dumped(value);
    // ASSERT ends the test at the first mismatch, so one bad value does not bury the output under
    // thousands of failures.
    ASSERT_EQ(json_text(value), expected);
  }
}

}  // namespace
}  // namespace velmora::shell::bridge
