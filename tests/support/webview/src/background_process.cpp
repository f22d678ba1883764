/*
 * Runs a program in the background with standard input from /dev/null and its standard output and
 * error written to temporary files, which are read back in full whenever asked. The constructor
 * spawns the program with the inherited environment, where any given pair replaces an inherited
 * entry of the same name. wait polls the child without blocking and caches its decoded status. The
 * destructor signals a child that has not been reaped (SIGTERM, then SIGKILL, three seconds each)
 * and then deletes both files. wait_for_output looks only at complete lines, so a line still being
 * written never matches.
 */
#include "velmora/test_support/webview/background_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <thread>

extern char** environ;

namespace velmora::test_support::webview {
namespace {

// mkstemp creates the file under a unique name, so the child's later open without O_CREAT finds
// it. The descriptor is closed at once and only the path is kept.
std::filesystem::path make_temp_file(const char* tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / "velmora-").string() + tag + "-XXXXXX";
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "mkstemp");
  ::close(fd);
  return pattern;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Follows the shell convention: a child killed by signal 15 gives 143. Any other reported status
// gives -1.
int decode_status(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

BackgroundProcess::BackgroundProcess(std::string program, std::vector<std::string> arguments,
                                     std::vector<std::pair<std::string, std::string>> environment)
    : out_path_(make_temp_file("out")), err_path_(make_temp_file("err")) {
  std::vector<std::string> env;
  // An inherited entry is dropped when a given pair has the same name, so the given value replaces
  // it rather than sitting beside it.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    std::string_view name = text.substr(0, text.find('='));
    bool replaced = false;
    for (const auto& extra : environment) replaced = replaced || extra.first == name;
    if (!replaced) env.emplace_back(text);
  }
  for (const auto& [name, value] : environment) env.push_back(name + "=" + value);

  std::vector<std::string> argv_text{program};
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  // These pointers point into argv_text and env, so both must stay alive and unchanged until the
  // spawn call returns.
  std::vector<char*> argv, envp;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path_.c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err_path_.c_str(), O_WRONLY | O_TRUNC, 0);
  // posix_spawnp searches PATH for the program and reports failure through its return value, not
  // through errno.
  int error = ::posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::system_error(error, std::generic_category(), "posix_spawn " + program);
}

BackgroundProcess::~BackgroundProcess() {
  // A cached status means the child was already reaped, so only a live child is signalled.
  if (!status_ && pid_ > 0) {
    ::kill(pid_, SIGTERM);
    if (!wait(std::chrono::seconds(3))) {
      ::kill(pid_, SIGKILL);
      wait(std::chrono::seconds(3));
    }
  }
  std::error_code ignored;
  std::filesystem::remove(out_path_, ignored);
  std::filesystem::remove(err_path_, ignored);
}

std::string BackgroundProcess::standard_output() const { return read_file(out_path_); }
std::string BackgroundProcess::standard_error() const { return read_file(err_path_); }

// For example, output "port 4\npar" gives "port 4\n", and output with no newline yet gives "".
std::string BackgroundProcess::complete_lines() const {
  std::string text = standard_output();
  text.erase(text.rfind('\n') + 1);  // npos + 1 is 0: no line yet
  return text;
}

bool BackgroundProcess::wait_for_output(const std::string& text, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (complete_lines().find(text) != std::string::npos) return true;
    // The last look after the child exits or the deadline passes catches output written between
    // the first check and that moment.
    if (wait(std::chrono::milliseconds(0)) || std::chrono::steady_clock::now() > deadline)
      return complete_lines().find(text) != std::string::npos;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// Once status_ is set it is returned without polling again. A timeout of 0 polls once. EINTR is
// retried, and any other waitpid error is recorded as -1.
std::optional<int> BackgroundProcess::wait(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!status_) {
    int status = 0;
    pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      status_ = decode_status(status);
      break;
    }
    if (done < 0 && errno != EINTR) {
      status_ = -1;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status_;
}

}  // namespace velmora::test_support::webview
