/*
 * Tests the platform functions in two ways: by running the probe program as a child and comparing
 * what it writes, and by calling the functions in this process. It covers raw argument bytes and
 * executable path resolution, including through a symbolic link. It also checks that exit_process
 * flushes standard output but runs neither exit handlers nor static destructors, plus the
 * sanitizer leak check and standard error lines.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "velmora/platform/command_line.hpp"
#include "velmora/platform/executable_path.hpp"
#include "velmora/test_support/process/child_process.hpp"

namespace velmora::platform {
namespace {

using test_support::process::ChildProcessRequest;
using test_support::process::describe_end;
using test_support::process::run_child_process;

constexpr const char* probe = VELMORA_PLATFORM_PROBE;

// When no program is given, the child is the probe itself.
test_support::process::ChildProcessResult run_probe(std::vector<std::string> arguments, std::string program = probe) {
  ChildProcessRequest request;
  request.program = std::move(program);
  request.arguments = std::move(arguments);
  return run_child_process(request);
}

// Two lower-case hex digits per byte, matching the probe's %02x output; for example, 0xff gives
// "ff".
std::string hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char byte : bytes) {
    out.push_back(digits[byte >> 4]);
    out.push_back(digits[byte & 15]);
  }
  return out;
}

TEST(CommandLine, KeepsEveryArgumentsBytesAsGiven) {
  const std::vector<std::string> arguments = {"arguments", "plain",     "\xff\xfe not UTF-8 \xc3",
                                              "",          "two words", "caf\xc3\xa9"};
  const auto result = run_probe(arguments);
  ASSERT_EQ(result.exit_code, 0) << describe_end(result) << result.standard_error;
  // The probe also prints argv[0], which is the probe's path, before the arguments passed to it.
  std::string expected = hex(probe) + "\n";
  for (const std::string& argument : arguments) expected += hex(argument) + "\n";
  EXPECT_EQ(result.standard_output, expected);
}

TEST(CommandLine, InThisProcessStartsWithTheProgram) {
  const auto arguments = command_line_arguments();
  ASSERT_FALSE(arguments.empty());
  EXPECT_EQ(std::filesystem::path(arguments[0]).filename(), "platform_tests");
}

TEST(ExecutablePath, IsTheAbsoluteResolvedPathOfThisBinaryAndIsKept) {
  const auto& path = executable_path();
  ASSERT_TRUE(path) << path.error().describe();
  EXPECT_TRUE(path->is_absolute());
  EXPECT_EQ(path->filename(), "platform_tests");
  // Equality with canonical() means no link, "." or ".." components remain in the path.
  EXPECT_EQ(*path, std::filesystem::canonical(*path));
  // Both calls return the same object by reference, so the path is worked out once and kept.
  EXPECT_EQ(&executable_path(), &path);
}

TEST(ExecutablePath, ResolvesTheLinkTheProgramWasStartedThrough) {
  const auto folder = std::filesystem::temp_directory_path() / ("velmora-platform-link-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto link = folder / "probe-link";
  std::filesystem::create_symlink(probe, link);
  // Started through the link, the probe must still print the canonical path of the real file.
  const auto result = run_probe({"executable-path"}, link.string());
  // The folder is removed before the asserts, so a failure does not leave it behind.
  std::filesystem::remove_all(folder);
  ASSERT_EQ(result.exit_code, 0) << describe_end(result);
  EXPECT_EQ(result.standard_output, std::filesystem::canonical(probe).string());
}

TEST(ExitProcess, FlushesStandardOutputAndRunsNoExitCode) {
  // The probe's exit handler and static destructor would print markers, so output holding only the
  // buffered text shows that neither ran.
  for (int code : {0, 7, 101}) {
    const auto result = run_probe({"exit", std::to_string(code)});
    EXPECT_EQ(result.exit_code, code) << describe_end(result);
    EXPECT_EQ(result.standard_output, "buffered, not yet written");
  }
}

// The sanitizer build's leak check, which _exit would skip, runs first.
TEST(ExitProcess, EndsWithTheLeakCheckersCodeWhenTheSanitizerBuildFindsALeak) {
  const auto result = run_probe({"leak-and-exit"});
#ifdef VELMORA_SANITIZE
  EXPECT_NE(result.exit_code, 0) << describe_end(result);
  EXPECT_NE(result.standard_error.find("ERROR: LeakSanitizer: detected memory leaks"), std::string::npos)
      << result.standard_error;
  EXPECT_NE(result.standard_error.find("platform_probe.cpp"), std::string::npos) << result.standard_error;
#else
  EXPECT_EQ(result.exit_code, 0) << describe_end(result);
#endif
}

TEST(StandardError, WritesWholeLinesAndIgnoresAMissingStream) {
  const auto written = run_probe({"stderr"});
  EXPECT_EQ(written.exit_code, 0) << describe_end(written);
  EXPECT_EQ(written.standard_error, "first line\nsecond line\n");

  const auto missing = run_probe({"no-stderr"});
  EXPECT_EQ(missing.exit_code, 3) << describe_end(missing);
  // Writing with standard error closed is silently skipped, and the probe still reaches its own
  // exit code, 3.
  EXPECT_EQ(missing.standard_error, "");
}

}  // namespace
}  // namespace velmora::platform
