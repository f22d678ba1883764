/*
 * Tests set_environment_variable by reading each value back through std::getenv. A later value
 * replaces an earlier one, and an empty value is allowed. An empty name, a name containing '=' or
 * NUL, and a value containing NUL are refused with InvalidInput and a non-empty message.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "velmora/platform/environment_variable.hpp"

namespace velmora::platform {
namespace {

TEST(SetEnvironmentVariable, SetsAndReplacesTheValue) {
  const char* name = "VELMORA_PLATFORM_TEST_VARIABLE";
  ASSERT_TRUE(set_environment_variable(name, "first value"));
  EXPECT_STREQ(std::getenv(name), "first value");
  // Backslashes and a byte that is not UTF-8 must come back unchanged.
  ASSERT_TRUE(set_environment_variable(name, "C:\\runtime\\\xff"));
  EXPECT_STREQ(std::getenv(name), "C:\\runtime\\\xff");
  ASSERT_TRUE(set_environment_variable(name, ""));
  EXPECT_STREQ(std::getenv(name), "");
}

TEST(SetEnvironmentVariable, RefusesWhatCannotBeStoredWhole) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view name;
    std::string_view value;
  };
  // Each would otherwise set a different variable, or a cut-short value.
  for (const Case& bad : {Case{""sv, "v"sv}, Case{"VELMORA_A=B"sv, "v"sv}, Case{"VELMORA_A\0B"sv, "v"sv},
                          Case{"VELMORA_A"sv, "v\0tail"sv}}) {
    const auto result = set_environment_variable(bad.name, bad.value);
    ASSERT_FALSE(result) << bad.name;
    EXPECT_EQ(result.error().kind, OsErrorKind::InvalidInput);
    EXPECT_FALSE(result.error().message.empty());
  }
  // None of the refused calls may have created VELMORA_A as a side effect.
  EXPECT_EQ(std::getenv("VELMORA_A"), nullptr);
}

}  // namespace
}  // namespace velmora::platform
