// Each end of the start-up as a user meets it: the probe (the real start-up
// with at most one step replaced) as a child process, its exit code and what
// it wrote to standard error.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "velmora/test_support/process/child_process.hpp"
#include "velmora/test_support/webview/background_process.hpp"
#include "velmora/test_support/webview/scratch_folder.hpp"
#include "velmora/test_support/webview/virtual_display.hpp"
#include "velmora/test_support/webview/wait_limit.hpp"
#include "velmora/test_support/webview/window_geometry.hpp"

namespace {

using namespace std::chrono_literals;
using namespace velmora::test_support::process;
using namespace velmora::test_support::webview;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::Not;

// The ends reached before the window shell is built must not even try to
// reach a display.
ChildProcessResult run_probe_without_display(const std::string& which) {
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  return run_child_process({.program = VELMORA_STARTUP_PROBE, .arguments = {which}});
}

TEST(StartupWithoutDisplay, ThreadThatCannotStartIsAFatalStopAndNothingIsBuilt) {
  ChildProcessResult result = run_probe_without_display("thread-failure");
  EXPECT_EQ(result.exit_code, 101) << describe_end(result);
  // The OS error's text and code follow the fixed message.
  EXPECT_THAT(result.standard_error,
              ContainsRegex("thread 'main' stopped at [^\n]+\nunable to create thread with 8MiB stack: "
                            "[^\n]+ \\(os error [0-9]+"));
  EXPECT_THAT(result.standard_error, Not(HasSubstr("build_app_context ran")));
}

TEST(StartupWithoutDisplay, FailingContextBuildWritesTwoReportsInOrderAndOpensNoWindow) {
  ChildProcessResult result = run_probe_without_display("context-failure");
  EXPECT_EQ(result.exit_code, 101) << describe_end(result);
  // Exactly the stop's report from the context thread, then the fixed line:
  // nothing from a window shell that was never built.
  EXPECT_THAT(result.standard_error,
              MatchesRegex("thread 'casement:generated-context-build' stopped at [^\n]+:\n"
                           "a result that had to succeed held an error: [^\n]+\n"
                           "the generated application context failed while it was being created\n"));
  EXPECT_THAT(result.standard_output, IsEmpty());
}

// The ends that need the window shell, on a display of the test's own.
class StartupOnDisplay : public ::testing::Test {
 protected:
  // The display's settings, and the web view's data in the test's own folder.
  std::vector<std::pair<std::string, std::string>> environment() const {
    auto environment = display_.environment();
    environment.emplace_back("XDG_DATA_HOME", data_home_.path().string());
    return environment;
  }

  ChildProcessResult run_probe(std::vector<std::string> arguments) {
    return run_child_process({.program = VELMORA_STARTUP_PROBE,
                              .arguments = std::move(arguments),
                              .environment = environment(),
                              .timeout = 180s});
  }

  // Starts the probe, waits for its window and asks the window manager to
  // close it; gives the process's end.
  struct Run {
    std::string title;
    std::string size;
    std::optional<int> exit_code;
    std::string standard_error;
  };
  Run open_and_close(std::vector<std::string> arguments) {
    Run run;
    auto probe = std::make_unique<BackgroundProcess>(VELMORA_STARTUP_PROBE, std::move(arguments), environment());
    std::string window = find_window_of(display_, probe->pid());
    if (window.empty()) {
      ADD_FAILURE() << "no window: " << probe->standard_error();
      return run;
    }
    run.title = display_.run_tool("xdotool", {"getwindowname", window}).standard_output;
    const WindowGeometry g = wait_for_window_size(display_, window, 1200, 800);
    run.size = std::to_string(g.width) + "x" + std::to_string(g.height);
    display_.run_tool("wmctrl", {"-i", "-c", window});
    run.exit_code = probe->wait(wait_limit);
    run.standard_error = probe->standard_error();
    return run;
  }

  VirtualDisplay display_;
  ScratchFolder data_home_{"startup-test"};
};

TEST_F(StartupOnDisplay, FailingGroupInitializationStopsWithTheBuildFailureMessage) {
  ChildProcessResult result = run_probe({"group-failure"});
  EXPECT_EQ(result.exit_code, 101) << describe_end(result);
  EXPECT_THAT(result.standard_error, ContainsRegex("\nerror while running the Casement application: "
                                                   "GroupInitialization\\(\"path\", \"[^\n]+\"\\)\n"));
}

TEST_F(StartupOnDisplay, FailingSetupStepStopsWithItsError) {
  ChildProcessResult result = run_probe({"setup-failure"});
  EXPECT_EQ(result.exit_code, 101) << describe_end(result);
  EXPECT_THAT(result.standard_error, HasSubstr("\nFailed to setup app: error encountered during setup hook: boom\n"));
}

TEST_F(StartupOnDisplay, ContextIsBuiltOnceOffTheMainThreadWithAn8MiBStack) {
  Run run = open_and_close({"observe-context-build"});
  EXPECT_EQ(run.exit_code, 0);
  // The window only opens after the build, so the count is final here.
  EXPECT_EQ(run.standard_error, "context build 1: main thread no, stack 8388608 bytes\n");
}

TEST_F(StartupOnDisplay, ClosingTheWindowEndsWithZeroWhateverTheArguments) {
  // Every setting is built in: arguments change nothing, not even bytes
  // that are no text at all.
  const std::vector<std::vector<std::string>> argument_lists = {
      {},
      {"/tmp/some folder/report.txt"},
      {"--version", "-h"},
      {"\xff\xfe\x80not-utf-8"},
  };
  for (const auto& extra : argument_lists) {
    std::vector<std::string> arguments{"normal"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    Run run = open_and_close(arguments);
    const std::string which = extra.empty() ? "no arguments" : extra.front();
    EXPECT_EQ(run.title, "Velmora！\n") << which;
    EXPECT_EQ(run.size, "1200x800") << which;
    EXPECT_EQ(run.exit_code, 0) << which;
    EXPECT_THAT(run.standard_error, IsEmpty()) << which;
  }
}

}  // namespace
