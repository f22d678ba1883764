/*
 * Runs a program as a child process through fork and execve and collects what it leaves behind.
 * run_child_process builds argv and envp before forking and makes three close-on-exec pipes. The
 * child rewires its standard streams and execs, writing its errno to the third pipe if any step
 * fails. The parent reads that pipe to tell a failed start from a running program, drains output
 * and error until both close or the deadline passes, kills the child on time-out, and reaps it to
 * record an exit code or signal.
 */
#include "velmora/test_support/process/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

// The parent's own environment, read to build the child's.
extern char** environ;

namespace velmora::test_support::process {
namespace {

[[noreturn]] void throw_errno(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

// Owns one file descriptor and closes it on reset, reassignment or destruction; -1 means none, and
// a move leaves the source at -1, so no descriptor is closed twice.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    reset();
    fd_ = std::exchange(other.fd_, -1);
    return *this;
  }
  ~Descriptor() { reset(); }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Descriptor read;
  Descriptor write;
};

Pipe make_pipe() {
  int fds[2];
  // O_CLOEXEC closes both ends in the child at execve, leaving only what dup2 put on 0, 1 and 2;
  // for the error pipe it also makes the parent see end of file once exec succeeds.
  if (::pipe2(fds, O_CLOEXEC) != 0) throw_errno(errno, "pipe2");
  return {Descriptor(fds[0]), Descriptor(fds[1])};
}

std::vector<std::string> child_environment(const ChildProcessRequest& request) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    // An entry without '=' counts wholly as its name.
    const std::string_view name = text.substr(0, text.find('='));
    bool overridden = false;
    // Parent entries whose name the request gives are dropped and the request's entries appended,
    // so with PATH in both only the request's PATH stays; a name the request gives twice appears
    // twice.
    for (const auto& extra : request.environment) overridden = overridden || extra.first == name;
    if (!overridden) entries.emplace_back(text);
  }
  for (const auto& [name, value] : request.environment) entries.push_back(name + "=" + value);
  return entries;
}

// The pointers point into `texts`, which must stay alive and unchanged while they are used; the
// trailing null ends the array as execve requires.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Runs in the child between fork and exec: async-signal-safe calls only.
[[noreturn]] void become_child(const char* program, char* const* argv, char* const* envp, int out, int err,
                               int exec_error, const ChildProcessRequest& request) {
  // The errno goes over the pipe as the raw bytes of an int; the parent treats a full int as a
  // failed start.
  const auto fail = [exec_error](int error) {
    ssize_t ignored = ::write(exec_error, &error, sizeof error);
    (void)ignored;
  };
  const int null_input = ::open("/dev/null", O_RDONLY);
  // Without a limit this value is built but unused, because setrlimit is only called when a limit
  // was asked for.
  const rlimit limit{request.address_space_limit.value_or(RLIM_INFINITY),
                     request.address_space_limit.value_or(RLIM_INFINITY)};
  sigset_t none;
  sigemptyset(&none);
  // The signal mask is emptied because the child inherits the parent's and execve keeps it, so
  // signals the parent blocks would stay blocked in the program.
  if (null_input < 0 || ::dup2(null_input, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
      ::dup2(err, STDERR_FILENO) < 0 || (request.address_space_limit && ::setrlimit(RLIMIT_AS, &limit) != 0) ||
      ::sigprocmask(SIG_SETMASK, &none, nullptr) != 0) {
    fail(errno);
  } else {
    ::execve(program, argv, envp);
    fail(errno);
  }
  ::_exit(127);
}

// Reads both pipes to their end; gives false when the deadline passed first.
bool drain(Descriptor& out, Descriptor& err, ChildProcessResult& result,
           std::chrono::steady_clock::time_point deadline) {
  // One buffer serves both streams; each read takes at most this many bytes.
  char buffer[65536];
  while (out.get() >= 0 || err.get() >= 0) {
    // A closed stream has descriptor -1, which poll ignores, so it stays in the array without
    // being waited on.
    pollfd fds[2] = {{out.get(), POLLIN, 0}, {err.get(), POLLIN, 0}};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Waits at most one second at a time and never past the deadline; the deadline is checked
    // again before each poll.
    const int ready = ::poll(fds, 2, static_cast<int>(std::min<std::int64_t>(left.count(), 1000)));
    if (ready < 0) {
      if (errno == EINTR) continue;
      throw_errno(errno, "poll");
    }
    const std::pair<Descriptor*, std::string*> streams[] = {{&out, &result.standard_output},
                                                            {&err, &result.standard_error}};
    for (std::size_t i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        streams[i].second->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        streams[i].first->reset();
      }
    }
  }
  return true;
}

}  // namespace

ChildProcessResult run_child_process(const ChildProcessRequest& request) {
  // Everything the child needs is made before fork: the child may not allocate.
  std::vector<std::string> argument_texts{request.program};
  argument_texts.insert(argument_texts.end(), request.arguments.begin(), request.arguments.end());
  std::vector<std::string> environment_texts = child_environment(request);
  const std::vector<char*> argv = pointers_to(argument_texts);
  const std::vector<char*> envp = pointers_to(environment_texts);

  Pipe out = make_pipe();
  Pipe err = make_pipe();
  Pipe exec_error = make_pipe();
  // The deadline is set before fork, so the time-out also covers starting the program.
  const auto deadline = std::chrono::steady_clock::now() + request.timeout;

  const pid_t pid = ::fork();
  if (pid < 0) throw_errno(errno, "fork");
  if (pid == 0)
    become_child(request.program.c_str(), argv.data(), envp.data(), out.write.get(), err.write.get(),
                 exec_error.write.get(), request);

  // The parent must close its write ends, or the read ends would never reach end of file while the
  // child runs.
  out.write.reset();
  err.write.reset();
  exec_error.write.reset();

  int child_errno = 0;
  ssize_t got;
  // Zero bytes means the error pipe closed at execve, so the program is running; a full int is the
  // errno of a failed start.
  do got = ::read(exec_error.read.get(), &child_errno, sizeof child_errno);
  while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof child_errno)) {
    // The failed child is reaped before throwing, so it does not stay behind as a zombie.
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
    throw_errno(child_errno, "cannot start " + request.program);
  }

  ChildProcessResult result;
  // On time-out the child is killed and the wait below reaps it, which then reports SIGKILL as its
  // signal.
  if (!drain(out.read, err.read, result, deadline)) {
    result.timed_out = true;
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw_errno(errno, "waitpid");
  }
  // A plain waitpid reports only ended children, so exactly one of the two branches fills in its
  // field.
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.terminating_signal = WTERMSIG(status);
  return result;
}

std::string describe_end(const ChildProcessResult& result) {
  if (result.timed_out) return "timed out";
  if (result.exit_code) return "exit code " + std::to_string(*result.exit_code);
  if (result.terminating_signal)
    return "signal " + std::to_string(*result.terminating_signal) + " (" + ::strsignal(*result.terminating_signal) +
           ")";
  // Reached only if neither field was set.
  return "unknown end";
}

}  // namespace velmora::test_support::process
