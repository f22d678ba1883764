#include "velmora/platform/fatal_stop.hpp"

#include <fmt/format.h>

#include "velmora/platform/process_exit.hpp"
#include "velmora/platform/standard_error.hpp"

namespace velmora::platform {
namespace {

// Positions are reported relative to the source tree. Every file is compiled
// with its full path, so the tree's root is this file's path without its own
// place in the tree.
std::string_view relative_to_source_tree(std::string_view file) {
  constexpr std::string_view own_place = "platform/src/fatal_stop.cpp";
  constexpr std::string_view own_path = std::source_location::current().file_name();
  if constexpr (own_path.ends_with(own_place)) {
    constexpr std::string_view root = own_path.substr(0, own_path.size() - own_place.size());
    if (!root.empty() && file.starts_with(root)) file.remove_prefix(root.size());
  }
  return file;
}

}  // namespace

void fatal_stop_at(std::string message, std::string_view file, unsigned line, unsigned column) {
  // One write, so reports of two threads never interleave.
  write_standard_error(
      fmt::format("thread '{}' stopped at {}:{}:{}:\n{}\n", current_thread_name(), file, line, column, message));
  throw FatalStop{std::move(message), std::string(file), line, column};
}

void fatal_stop(std::string message, std::source_location where) {
  fatal_stop_at(std::move(message), relative_to_source_tree(where.file_name()), where.line(), where.column());
}

int run_catching_fatal_stop(void (*body)()) {
  try {
    body();
  } catch (const FatalStop&) {
    // The stack has unwound up to here. Other threads may still run, so no
    // static destructors or exit handlers run under them.
    exit_process(fatal_exit_code);
  }
  return 0;
}

}  // namespace velmora::platform
