// The real start-up with one step replaced, so that a test can meet each end
// of the process: `startup_probe <case>`.

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string_view>

#include "velmora/app/run_application.hpp"
#include "velmora/base/fatal_stop.hpp"
#include "velmora/definition/app_context.hpp"
#include "velmora/platform/main_thread.hpp"

namespace {

using namespace velmora;

// Builds the production constants with a development URL that has an unclosed IPv6 bracket; the
// context-failure case uses this.
definition::AppContext context_with_bad_address(assets::FrontEndAssetSet set) {
  auto constants = definition::BuildConstants::production();
  constants.development_url = "http://[::1";
  return definition::build_app_context_with(constants, set);
}

// Adds a plugin setting under the name "path"; the group-failure case uses this.
definition::AppContext context_with_path_setting(assets::FrontEndAssetSet set) {
  auto context = definition::build_app_context(set);
  context.config.pluginSettings.emplace("path", 1);
  return context;
}

std::string_view which;

// Each case replaces one start-up step and then runs the real start-up. An unknown case exits with
// status 2 before anything starts.
void probe() {
  app::StartupSteps steps;
  if (which == "thread-failure") {
    // Requests a stack the system cannot provide, like the EAGAIN case of the thread test. If
    // build_context ran anyway, it would print a line and abort, and the test would see both.
    steps.context_stack_size = std::numeric_limits<std::size_t>::max() / 2;
    steps.build_context = [](assets::FrontEndAssetSet) -> definition::AppContext {
      std::fputs("build_app_context ran\n", stderr);
      std::abort();
    };
  } else if (which == "context-failure") {
    steps.build_context = &context_with_bad_address;
  } else if (which == "group-failure") {
    steps.build_context = &context_with_path_setting;
  } else if (which == "setup-failure") {
    steps.setup = [](shell::Application&) -> std::expected<void, std::string> { return std::unexpected("boom"); };
  } else if (which != "normal") {
    std::fputs("unknown case\n", stderr);
    std::_Exit(2);
  }
  app::run_application_with(std::move(steps));
}

}  // namespace

int main(int argc, char** argv) {
  platform::record_main_thread();
  // which is set before probe runs and points into argv, which stays valid for the whole process.
  which = argc > 1 ? argv[1] : "normal";
  return run_catching_fatal_stop(&probe);
}
