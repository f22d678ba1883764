// The test build of the program without a usable front-end address from its
// test: a fatal stop naming the variable, before any window or display.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <string>

#include "velmora/test_support/process/child_process.hpp"

namespace {

using namespace velmora::test_support::process;
using ::testing::MatchesRegex;

// Both display variables are removed, so each expected stop must come before the program reaches
// any window or display.
TEST(LoopbackProgram, StopsWithoutAUsableFrontEndAddress) {
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("VELMORA_TEST_FRONT_END_URL");
  struct Case {
    std::optional<std::string> value;
    std::string message;
  };
  const std::string not_set =
      "VELMORA_TEST_FRONT_END_URL is not set: the test build of the program opens the "
      "front end its test serves, at the address given there";
  // An empty value gets the same message as an unset one, so an empty address counts as not set.
  for (const Case& c :
       {Case{std::nullopt, not_set}, Case{"", not_set},
        Case{"127.0.0.1 port 40123", R"(VELMORA_TEST_FRONT_END_URL is no web address: "127.0.0.1 port 40123")"}}) {
    ChildProcessRequest request{.program = VELMORA_LOOPBACK_PROGRAM};
    if (c.value) request.environment = {{"VELMORA_TEST_FRONT_END_URL", *c.value}};
    const ChildProcessResult result = run_child_process(request);
    const std::string which = c.value ? "\"" + *c.value + "\"" : "unset";
    // 101 is the exit code of the fatal stop, not the 0 of a normal end.
    EXPECT_EQ(result.exit_code, 101) << which << ": " << describe_end(result);
    // The whole standard error must match: a stop line naming the build thread, the case's
    // message, then the context-failure line. The message is used as a pattern, so its dots match
    // any character.
    EXPECT_THAT(result.standard_error,
                MatchesRegex("thread 'casement:generated-context-build' stopped at [^\n]+:\n" + c.message +
                             "\nthe generated application context failed while it was being created\n"))
        << which;
  }
}

}  // namespace
