#pragma once
// The program's start-up: from the process entry to the window shell's
// event loop. None of these returns in the normal way.

#include <expected>
#include <string>

#include "velmora/definition/app_context.hpp"
#include "velmora/shell/application/application.hpp"
#include "velmora/shell/application/application_builder.hpp"
#include "velmora/src/app/context_thread.hpp"

namespace velmora::src::app {

// The process's entry, on the main thread: runs the application.
void process_entry();

// Builds the application context on its own thread, builds the window shell's
// application from it and runs its event loop. Does not return.
[[noreturn]] void run_application();

// The program's setup step: does nothing and reports success.
std::expected<void, std::string> setup_hook(shell::application::Application& application);

// What the start-up can be given instead of its own steps, so that tests can
// reach each end of the process. The program uses the defaults.
struct StartupSteps {
  ContextBuilder build_context = &definition::build_app_context;
  shell::application::SetupStep setup = &setup_hook;
  std::size_t context_stack_size = context_thread_stack_size;
};

[[noreturn]] void run_application_with(StartupSteps steps);

}  // namespace velmora::src::app
