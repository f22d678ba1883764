/*
 * Assembles the application in a fixed order: the manager takes the context's parts and the
 * builder's settings, the web-view runtime folder is chosen, the runtime is made, the built-in
 * groups are registered, then the shared state is filled and the channel group registered. Group
 * registration is the only failure returned; the partly built application is then dropped.
 */
#include "velmora/shell/application/build_application.hpp"

#include <fmt/format.h>

#include "velmora/platform/environment_variable.hpp"
#include "velmora/platform/executable_path.hpp"
#include "velmora/platform/fatal_stop.hpp"
#include "velmora/shell/application/builtin_groups.hpp"
#include "velmora/shell/application/runtime_folder.hpp"
#include "velmora/shell/bridge/channel_data_queue.hpp"
#include "velmora/shell/groups/channel_group.hpp"
#include "velmora/shell/groups/file_scope_set.hpp"
#include "velmora/shell/groups/process_environment.hpp"

namespace velmora::shell::application {

namespace {

// Only the fixed-runtime mode names a folder; every other mode uses the
// runtime installed on the system and sets nothing, leaving an inherited
// value alone.
void select_web_view_runtime(const definition::AppConfig& config) {
  const auto* fixed = std::get_if<definition::FixedRuntime>(&config.packageSettings.windows.runtimeInstallMode);
  // Any other install mode returns here and leaves the environment untouched.
  if (fixed == nullptr) return;
  const auto& executable = platform::executable_path();
  const auto folder =
      fixed_runtime_folder(executable ? std::optional<std::filesystem::path>(*executable) : std::nullopt, fixed->path);
  // Without an executable path or its parent folder nothing is set and the build goes on.
  if (!folder) return;
  if (auto set = platform::set_environment_variable(fixed_runtime_variable, folder->string()); !set) {
    platform::fatal_stop(fmt::format("failed to set environment variable `{:?}` to `{:?}`: {}", fixed_runtime_variable,
                                     folder->string(), set.error().describe()));
  }
}

std::unique_ptr<runtime::Runtime> create_runtime(const std::shared_ptr<groups::MenuStash>& stash,
                                                 std::string body_guard, const runtime::RuntimeFactory& make_runtime) {
  runtime::RuntimeSettings settings;
  // The one the call script carries.
  settings.body_guard = std::move(body_guard);
  settings.any_thread = false;
  // Every key press meets the menus' accelerators before the page sees it.
  settings.key_press_hook = [stash](const runtime::KeyPress& press) { return stash->translate(press); };
  return make_runtime(std::move(settings));
}

}  // namespace

std::expected<Application, BuildError> build_application(ApplicationBuilder builder, definition::AppContext context,
                                                         const runtime::RuntimeFactory& make_runtime) {
  // The invoke key is copied into the web view part, while the body guard is moved on to the
  // runtime alone.
  auto manager = std::make_shared<ApplicationManager>(std::move(context.config), std::move(context.packageDescription),
                                                      context.windowIcon.value_or(definition::WindowIcon{}),
                                                      WebViewPart{.call_script = std::move(builder.call_script),
                                                                  .invoke_key = builder.invoke_key,
                                                                  .invoke_handler = std::move(builder.invoke_handler)},
                                                      std::move(context.assetSet), std::move(context.accessPolicy),
                                                      std::move(context.applicationIcon), context.pluginPageScripts);

  // Runs before the runtime is made, so the variable is already in place when the runtime is
  // created.
  select_web_view_runtime(manager->config);
  Application application;
  application.runtime = create_runtime(manager->menus.stash, std::move(builder.body_guard), make_runtime);
  // Set before the groups are registered, since register_builtin_groups dereferences
  // manager->runtime for the window system, the menus and the script runner.
  manager->runtime = application.runtime.get();

  application.setup = std::move(builder.setup);
  application.manager = manager;
  application.handle = groups::ApplicationHandle{manager};
  // The build's thread is recorded as the main thread, the one the runtime was made on.
  application.main_thread->record(std::this_thread::get_id());

  // No menu factory: no application menu, and the stash stays empty.
  if (auto registered = register_builtin_groups(application); !registered) {
    return std::unexpected(BuildError{registered.error()});
  }
  // The queue is added before the channel group is made, because that group takes a reference to
  // the queue held in the state store.
  manager->state.add(std::make_unique<groups::ProcessEnvironment>(groups::ProcessEnvironment::from_command_line()));
  manager->state.add(std::make_unique<groups::FileScopeSet>());
  manager->state.add(std::make_unique<bridge::ChannelDataQueue>());
  auto& queue = manager->state.get<bridge::ChannelDataQueue>();
  if (auto registered = manager->groups.register_group(std::make_unique<groups::ChannelGroup>(queue),
                                                       application.handle, manager->config.pluginSettings);
      !registered) {
    return std::unexpected(BuildError{registered.error()});
  }
  return application;
}

// Hands every group in the store the application handle and the plugin settings again, wrapping a
// failure as a BuildError.
std::expected<void, BuildError> initialize_registered_groups(Application& application) {
  auto& manager = *application.manager;
  if (auto done = manager.groups.initialize_all(application.handle, manager.config.pluginSettings); !done) {
    return std::unexpected(BuildError{done.error()});
  }
  return {};
}

}  // namespace velmora::shell::application
