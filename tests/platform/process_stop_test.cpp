// The ways the process stops, as a user meets them: exit code and standard
// error of a child program that stops on purpose.

#include "velmora/base/semantic_version.hpp"
#include "velmora/base/wildcard_pattern.hpp"
#include "velmora/test_support/process/child_process.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

namespace velmora {
namespace {

using test_support::process::ChildProcessRequest;
using test_support::process::ChildProcessResult;
using test_support::process::describe_end;
using test_support::process::run_child_process;
using testing::MatchesRegex;

// Runs the stop child program with the given arguments, optionally capping its address space.
ChildProcessResult run_stop_child(std::vector<std::string> arguments,
                                  std::optional<std::uint64_t> address_space_limit = std::nullopt) {
  return run_child_process(ChildProcessRequest{
      .program = VELMORA_STOP_CHILD, .arguments = std::move(arguments), .address_space_limit = address_space_limit});
}

// A fatal stop exits with 101. The report names the thread and source position before "holder
// released" appears, which shows that unwinding ran after the report.
TEST(ProcessStop, FatalStopOnTheMainThreadReportsThenUnwindsAndExits101) {
  const ChildProcessResult result = run_stop_child({"main-thread"});
  EXPECT_EQ(result.exit_code, 101) << describe_end(result);
  // The report comes first, then the unwinding releases the holder.
  EXPECT_THAT(result.standard_error,
              MatchesRegex("thread 'main' stopped at tests/platform/stop_child\\.cpp:[0-9]+:[0-9]+:\n"
                           "stopped on purpose\n"
                           "holder released\n"));
  // Output printed before the stop is flushed and appears in full.
  EXPECT_EQ(result.standard_output, "output before the stop\n");
}

// Both conversions must report the same fixed position, src/lib:14:10. The text after the prefix
// must equal the error's own describe().
TEST(ProcessStop, FailedMustSucceedConversionsShareOnePosition) {
  const std::pair<std::string, std::string> conversions[] = {
      {"version", base::SemanticVersion::parse("1.01.0").error().describe()},
      {"pattern", base::WildcardPattern::compile("[main").error().describe()},
  };
  for (const auto& [which, description] : conversions) {
    SCOPED_TRACE(which);
    const ChildProcessResult result = run_stop_child({"must-succeed", which});
    EXPECT_EQ(result.exit_code, 101) << describe_end(result);
    EXPECT_EQ(result.standard_error,
              "thread 'main' stopped at src/lib:14:10:\n"
              "a result that had to succeed held an error: " +
                  description + "\nholder released\n");
  }
}

// A thread with no name set is reported as "<unnamed>". The stop caught on that thread is thrown
// again on the main thread, so the exit code is still 101.
TEST(ProcessStop, FatalStopOnAnotherThreadNamesThatThread) {
  const std::pair<std::vector<std::string>, std::string> threads[] = {
      {{"thread", "context-builder"}, "context-builder"},
      {{"thread"}, "<unnamed>"},
  };
  for (const auto& [arguments, name] : threads) {
    SCOPED_TRACE(name);
    const ChildProcessResult result = run_stop_child(arguments);
    EXPECT_EQ(result.exit_code, 101) << describe_end(result);
    EXPECT_THAT(result.standard_error, MatchesRegex("thread '" + name +
                                                    "' stopped at tests/platform/stop_child\\.cpp:[0-9]+:[0-9]+:\n"
                                                    "stopped on a thread\n"
                                                    "thread holder released\n"));
  }
}

// The sanitizers own operator new and reserve address space of their own.
#ifdef VELMORA_SANITIZE
#define SKIP_UNDER_SANITIZERS() GTEST_SKIP() << "the sanitizers replace the allocator"
#else
// Without sanitizers the macro does nothing and the test runs.
#define SKIP_UNDER_SANITIZERS() (void)0
#endif

// 512 << 20 is 536870912 bytes. huge_block is 1 << 30, or 1073741824 bytes, twice the cap, so the
// request cannot be met.
constexpr std::uint64_t address_space_limit = 512ull << 20;
const std::string huge_block = std::to_string(1ull << 30);

// A failed allocation writes one line with the byte count and raises SIGABRT. No holder release
// appears, so no unwinding took place, and standard output stays empty.
TEST(ProcessStop, ExhaustedMemoryWritesOneLineAndAbortsWithoutUnwinding) {
  SKIP_UNDER_SANITIZERS();
  for (const std::string kind : {"vector", "aligned"}) {
    SCOPED_TRACE(kind);
    const ChildProcessResult result = run_stop_child({"memory", kind, huge_block}, address_space_limit);
    EXPECT_EQ(result.terminating_signal, SIGABRT) << describe_end(result);
    EXPECT_EQ(result.standard_error, "memory allocation of " + huge_block + " bytes failed\n");
    EXPECT_EQ(result.standard_output, "");
  }
}

// The nothrow form returns null, so the child prints "no block", releases its holder normally and
// exits with 0.
TEST(ProcessStop, NothrowAllocationGivesNullInsteadOfStopping) {
  SKIP_UNDER_SANITIZERS();
  const ChildProcessResult result = run_stop_child({"memory", "nothrow", huge_block}, address_space_limit);
  EXPECT_EQ(result.exit_code, 0) << describe_end(result);
  EXPECT_EQ(result.standard_output, "no block\n");
  EXPECT_EQ(result.standard_error, "holder released\n");
}

}  // namespace
}  // namespace velmora
