#include "velmora/src/app/run_application.hpp"

#include <fmt/format.h>

#include "velmora/platform/fatal_stop.hpp"
#include "velmora/shell/application/application_builder.hpp"
#include "velmora/shell/application/build_application.hpp"
#include "velmora/shell/application/run_application_loop.hpp"
#include "velmora/shell/gtk/gtk_runtime.hpp"
#include "velmora/src/app/context_thread.hpp"

namespace velmora::src::app {

namespace {

[[noreturn]] void fail_build(const shell::application::BuildError& error) {
  platform::fatal_stop(fmt::format("error while running the Casement application: {}", error.debug_form()));
}

}  // namespace

void process_entry() { run_application(); }

void run_application() { run_application_with(StartupSteps{}); }

void run_application_with(StartupSteps steps) {
  auto builder = shell::application::ApplicationBuilder::with_default_settings();
  builder.set_setup_step(std::move(steps.setup));
  definition::AppContext context =
      create_app_context_on_thread(assets::FrontEndAssetSet::empty(), steps.build_context, steps.context_stack_size);

  // The backend is GTK. It scales each monitor by itself, so the process
  // needs no DPI setting; and it delivers input to the focused window only,
  // which is the foreground-only device filter.
  auto application =
      shell::application::build_application(std::move(builder), std::move(context), &shell::gtk::create_gtk_runtime);
  if (!application) fail_build(application.error());
  if (auto initialized = shell::application::initialize_registered_groups(*application); !initialized) {
    fail_build(initialized.error());
  }
  shell::application::run_application_loop(std::move(*application));
}

std::expected<void, std::string> setup_hook(shell::application::Application&) { return {}; }

}  // namespace velmora::src::app
