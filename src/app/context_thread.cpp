/*
 * Runs the context builder on a spawned thread, named and sized from the caller's settings, and
 * returns the context once that thread is joined. A thread that cannot start is a fatal stop; a
 * failed build ends the process with the fatal exit code.
 */
#include "velmora/src/app/context_thread.hpp"

#include <fmt/format.h>

#include "velmora/platform/fatal_stop.hpp"
#include "velmora/platform/process_exit.hpp"
#include "velmora/platform/standard_error.hpp"
#include "velmora/platform/thread.hpp"

namespace velmora::src::app {

definition::AppContext create_app_context_on_thread(assets::FrontEndAssetSet set, ContextBuilder build,
                                                    std::size_t stack_size) {
  platform::ThreadSettings settings{.name = std::string(context_thread_name), .stack_size = stack_size};
  auto thread = platform::spawn_thread(std::move(settings), build, std::move(set));
  if (!thread) {
    platform::fatal_stop(
        fmt::format("unable to create thread with 8MiB stack: {}", thread.error().describe_with_kind()));
  }
  // An empty join result means the build failed on that thread.
  auto result = thread->join();
  if (!result) {
    // The stop's report is already out, written on that thread.
    platform::write_standard_error_line("the generated application context failed while it was being created");
    platform::exit_process(platform::fatal_exit_code);
  }
  return std::move(*result);
}

}  // namespace velmora::src::app
