#pragma once
// Runs a program as a child process the way a user starts it, and collects
// what it leaves behind: everything it wrote to standard output and standard
// error, and how it ended. No shell is involved: the arguments reach the
// program exactly as given.
//
//   ChildProcessRequest request{.program = "/path/to/velmora", .arguments = {"--x"}};
//   request.environment = {{"DISPLAY", ":99"}};
//   ChildProcessResult result = run_child_process(request);
//   EXPECT_EQ(result.exit_code, 101);
//   EXPECT_THAT(result.standard_error, HasSubstr("..."));

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora::test_support::process {

struct ChildProcessRequest {
  // Path to the executable (not searched in PATH); it becomes argv[0].
  std::string program{};
  // argv[1] onwards.
  std::vector<std::string> arguments{};
  // Added to the parent's environment; a name that is already there gets the
  // value given here.
  std::vector<std::pair<std::string, std::string>> environment{};
  // Limit of the child's address space in bytes (RLIMIT_AS), if any.
  std::optional<std::uint64_t> address_space_limit{};
  // After this the child is killed with SIGKILL and `timed_out` is set.
  std::chrono::milliseconds timeout{std::chrono::seconds(60)};
};

struct ChildProcessResult {
  std::string standard_output;
  std::string standard_error;
  // Exactly one of these is set: the exit status of a child that ended by
  // itself, or the signal that ended it.
  std::optional<int> exit_code;
  std::optional<int> terminating_signal;
  bool timed_out = false;
};

// Starts the child with standard input from /dev/null and its output on
// pipes, reads both pipes to their end, and waits for the child. Throws
// std::system_error when the child cannot be started (no such program, not
// executable, no resources).
ChildProcessResult run_child_process(const ChildProcessRequest& request);

// "exit code N", "signal N (NAME)" or "timed out", for test failure messages.
std::string describe_end(const ChildProcessResult& result);

}  // namespace velmora::test_support::process
