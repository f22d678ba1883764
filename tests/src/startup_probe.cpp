// The real start-up with one step replaced, so that a test can meet each end
// of the process: `startup_probe <case>`.

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string_view>

#include "velmora/definition/app_context.hpp"
#include "velmora/platform/fatal_stop.hpp"
#include "velmora/platform/main_thread.hpp"
#include "velmora/src/app/run_application.hpp"

namespace {

using namespace velmora;

definition::AppContext context_with_bad_address(assets::FrontEndAssetSet set) {
  auto constants = definition::BuildConstants::production();
  constants.development_url = "http://[::1";
  return definition::build_app_context_with(constants, set);
}

definition::AppContext context_with_path_setting(assets::FrontEndAssetSet set) {
  auto context = definition::build_app_context(set);
  context.config.pluginSettings.emplace("path", 1);
  return context;
}

// Reports, from inside the builder, on which thread and with what stack it
// runs, and how many times so far.
definition::AppContext observed_context_build(assets::FrontEndAssetSet set) {
  static std::atomic<int> calls{0};
  std::size_t stack_size = 0;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    pthread_attr_getstacksize(&attributes, &stack_size);
    pthread_attr_destroy(&attributes);
  }
  std::fprintf(stderr, "context build %d: main thread %s, stack %zu bytes\n", ++calls,
               platform::is_main_thread() ? "yes" : "no", stack_size);
  return definition::build_app_context(set);
}

std::string_view which;

void probe() {
  src::app::StartupSteps steps;
  if (which == "thread-failure") {
    steps.context_stack_size = std::numeric_limits<std::size_t>::max() / 2;
    steps.build_context = [](assets::FrontEndAssetSet) -> definition::AppContext {
      std::fputs("build_app_context ran\n", stderr);
      std::abort();
    };
  } else if (which == "context-failure") {
    steps.build_context = &context_with_bad_address;
  } else if (which == "group-failure") {
    steps.build_context = &context_with_path_setting;
  } else if (which == "observe-context-build") {
    steps.build_context = &observed_context_build;
  } else if (which == "setup-failure") {
    steps.setup = [](shell::application::Application&) -> std::expected<void, std::string> {
      return std::unexpected("boom");
    };
  } else if (which != "normal") {
    std::fputs("unknown case\n", stderr);
    std::_Exit(2);
  }
  src::app::run_application_with(std::move(steps));
}

}  // namespace

int main(int argc, char** argv) {
  platform::record_main_thread();
  which = argc > 1 ? argv[1] : "normal";
  return platform::run_catching_fatal_stop(&probe);
}
