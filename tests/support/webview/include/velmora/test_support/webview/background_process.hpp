#pragma once
// A child process that runs while the test goes on: its standard output and
// error go to files the test can read at any time. Killed when dropped.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora::test_support::webview {

class BackgroundProcess {
 public:
  BackgroundProcess(std::string program, std::vector<std::string> arguments,
                    std::vector<std::pair<std::string, std::string>> environment = {});
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;
  ~BackgroundProcess();

  int pid() const { return pid_; }
  std::string standard_output() const;
  std::string standard_error() const;
  // Standard output up to its last line end: a line the process is still
  // writing is left out.
  std::string complete_lines() const;

  // Waits until `text` appears in the complete lines of standard output;
  // false on time-out or exit.
  bool wait_for_output(const std::string& text, std::chrono::milliseconds timeout);

  // The exit code, or 128 + signal; empty when still running after `timeout`.
  std::optional<int> wait(std::chrono::milliseconds timeout);

 private:
  int pid_ = -1;
  std::optional<int> status_;
  std::filesystem::path out_path_;
  std::filesystem::path err_path_;
};

}  // namespace velmora::test_support::webview
