#include "velmora/platform/fatal_stop.hpp"

#include <unistd.h>

#include <optional>

namespace velmora::platform {
namespace {

thread_local std::optional<std::string> given_name;

const std::string& main_name() {
  static const std::string name = "main";
  return name;
}

const std::string& unnamed() {
  static const std::string name = "<unnamed>";
  return name;
}

}  // namespace

void set_current_thread_name(std::string name) { given_name = std::move(name); }

const std::string& current_thread_name() {
  if (given_name) return *given_name;
  // On Linux the main thread's id is the process id, so the main thread is
  // named correctly even before anything names it.
  return gettid() == getpid() ? main_name() : unnamed();
}

}  // namespace velmora::platform
