// A constant that fails its conversion stops the build with that conversion's
// error, before any later conversion runs, and leaves nothing behind: the
// destination stays empty, and the sanitizer build's leak check proves that
// everything built so far was released while the stop unwound.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "velmora/base/semantic_version.hpp"
#include "velmora/base/web_address.hpp"
#include "velmora/base/wildcard_pattern.hpp"
#include "velmora/definition/app_context.hpp"
#include "velmora/platform/fatal_stop.hpp"

namespace velmora::definition {
namespace {

// The parser's own description, or nothing when the text does not fail.
template <class Result>
std::string error_of(const Result& result) {
  return result ? std::string() : result.error().describe();
}
std::string address_error(std::string_view text) { return error_of(base::WebAddress::parse(text)); }
std::string version_error(std::string_view text) { return error_of(base::SemanticVersion::parse(text)); }
std::string pattern_error(std::string_view text) { return error_of(base::WildcardPattern::compile(text)); }

struct FailingConstant {
  const char* name;
  BuildConstants constants;
  std::string expected_error;
  friend void PrintTo(const FailingConstant& c, std::ostream* os) { *os << c.name; }
};

BuildConstants with(void (*change)(BuildConstants&)) {
  BuildConstants constants = BuildConstants::production();
  change(constants);
  return constants;
}

class FailingConstantTest : public ::testing::TestWithParam<FailingConstant> {};

TEST_P(FailingConstantTest, StopsWithThatConversionsErrorAndWritesNothing) {
  const FailingConstant& failing = GetParam();
  ASSERT_FALSE(failing.expected_error.empty());

  std::optional<AppContext> destination;
  std::optional<platform::FatalStop> stop;
  try {
    destination.emplace(build_app_context_with(failing.constants, assets::FrontEndAssetSet::empty()));
  } catch (const platform::FatalStop& caught) {
    stop = caught;
  }

  ASSERT_TRUE(stop.has_value()) << "the build did not stop";
  EXPECT_EQ(stop->message, "a result that had to succeed held an error: " + failing.expected_error);
  // One position for all 95 conversions: only the description tells them apart.
  EXPECT_EQ(stop->file, "src/lib");
  EXPECT_EQ(stop->line, 14u);
  EXPECT_EQ(stop->column, 10u);
  EXPECT_FALSE(destination.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    EachConversion, FailingConstantTest,
    ::testing::Values(
        FailingConstant{"development_address", with([](BuildConstants& c) { c.development_url = "http://[::1/"; }),
                        address_error("http://[::1/")},
        FailingConstant{"front_end_address", with([](BuildConstants& c) { c.front_end_url = "https://"; }),
                        address_error("https://")},
        // Both broken: the development address is parsed first, and the stop
        // comes before the production address is read.
        FailingConstant{"development_before_front_end", with([](BuildConstants& c) {
                          c.development_url = "http://[::1/";
                          c.front_end_url = "no scheme";
                        }),
                        address_error("http://[::1/")},
        // The addresses come before the version, the version before the patterns.
        FailingConstant{"front_end_before_version", with([](BuildConstants& c) {
                          c.front_end_url = "no scheme";
                          c.version = "01.0.0";
                        }),
                        address_error("no scheme")},
        FailingConstant{"version", with([](BuildConstants& c) { c.version = "1.0"; }), version_error("1.0")},
        FailingConstant{"version_before_pattern", with([](BuildConstants& c) {
                          c.version = "01.0.0";
                          c.window_pattern = "[";
                        }),
                        version_error("01.0.0")},
        FailingConstant{"window_pattern", with([](BuildConstants& c) { c.window_pattern = "["; }), pattern_error("[")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProductionConstants, AreTheBuildsOwn) {
  const BuildConstants constants = BuildConstants::production();
  EXPECT_EQ(constants.development_url, "http://localhost:5173/");
  EXPECT_EQ(constants.front_end_url, VELMORA_FRONT_END_URL);
  EXPECT_EQ(constants.version, "1.0.0");
  EXPECT_EQ(constants.window_pattern, "main");
}

}  // namespace
}  // namespace velmora::definition
