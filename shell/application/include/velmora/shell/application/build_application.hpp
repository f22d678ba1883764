#pragma once
// Building the application from the builder and the application context:
// the application manager, the runtime on the main thread, the host-operation
// groups and the shared state.

#include <expected>
#include <string>

#include "velmora/definition/app_context.hpp"
#include "velmora/shell/application/application.hpp"
#include "velmora/shell/application/application_builder.hpp"
#include "velmora/shell/groups/group_initialization_error.hpp"
#include "velmora/shell/runtime/runtime.hpp"

namespace velmora::shell::application {

// A build step's error, by kind. Only group initialization can fail.
struct BuildError {
  groups::GroupInitializationError group_initialization;
  // The kind's name and its fields: GroupInitialization("group", "text")
  std::string debug_form() const { return group_initialization.debug_form(); }
};

// Makes the runtime through `make_runtime`, so it must run where the backend
// may be made (the main thread); every failure other than a group's
// initialization ends the process.
std::expected<Application, BuildError> build_application(ApplicationBuilder builder, definition::AppContext context,
                                                         const runtime::RuntimeFactory& make_runtime);

// The driver's last build step: every registered group is handed the
// application handle once more.
std::expected<void, BuildError> initialize_registered_groups(Application& application);

}  // namespace velmora::shell::application
