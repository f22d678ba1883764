/*
 * Registers the built-in groups one after another into the manager's group store, each with the
 * application handle and the plugin settings. It first builds what several of them share: the
 * application's identity, a script runner over the runtime, and the listener table the event group
 * serves.
 */
#include "velmora/shell/application/builtin_groups.hpp"

#include "velmora/shell/bridge/channel_data_queue.hpp"
#include "velmora/shell/groups/app_group.hpp"
#include "velmora/shell/groups/event_group.hpp"
#include "velmora/shell/groups/image_group.hpp"
#include "velmora/shell/groups/menu_group.hpp"
#include "velmora/shell/groups/path_group.hpp"
#include "velmora/shell/groups/resources_group.hpp"
#include "velmora/shell/groups/webview_group.hpp"
#include "velmora/shell/groups/window_group.hpp"
#include "velmora/shell/runtime/runtime_menus.hpp"

namespace velmora::shell::application {

std::expected<void, groups::GroupInitializationError> register_builtin_groups(Application& application) {
  auto& manager = *application.manager;
  auto register_group = [&](std::unique_ptr<groups::HostOperationGroup> group) {
    return manager.groups.register_group(std::move(group), application.handle, manager.config.pluginSettings);
  };
  // The version is turned into its text form once, for the app group.
  const groups::AppIdentity identity{
      .name = manager.package.name,
      .version = manager.package.version.to_string(),
      .identifier = manager.config.identifier,
  };
  // Scripts go to the pages through the runtime, which outlives the groups.
  runtime::Runtime& runtime = *manager.runtime;
  // Captures the runtime by reference; the listener table and the menu group each hold a copy of
  // this runner.
  groups::ListenerTable::ScriptRunner run_script = [&runtime](std::string_view webview, std::string_view script) {
    return runtime.evaluate_script(webview, script);
  };
  // Listener ids come from the manager's single counter, so they are unique across every window
  // and web view. The queue is looked up on each use rather than now, since it joins the state
  // only after this function returns.
  manager.event_listeners = std::make_shared<groups::ListenerTable>(
      [&manager] { return manager.listeners.next_listener_id(); }, run_script,
      // The queue joins the store after the groups, before any page runs.
      [&manager]() -> bridge::ChannelDataQueue& { return manager.state.get<bridge::ChannelDataQueue>(); });

  // Each group is made only once the one before it is in.
  std::expected<void, groups::GroupInitializationError> result =
      register_group(std::make_unique<groups::PathGroup>(manager.state, manager.config.identifier));
  // Each step runs only while result holds success, so after the first failure no later group is
  // even constructed and that failure is returned.
  if (result) result = register_group(std::make_unique<groups::EventGroup>(*manager.event_listeners));
  if (result) result = register_group(std::make_unique<groups::WindowGroup>(manager.runtime->window_system()));
  if (result) result = register_group(std::make_unique<groups::WebViewGroup>(manager.runtime->window_system()));
  if (result) result = register_group(std::make_unique<groups::AppGroup>(identity));
  if (result) result = register_group(std::make_unique<groups::ResourcesGroup>(manager.resources));
  if (result) result = register_group(std::make_unique<groups::ImageGroup>(manager.resources));
  // The menu group also gets the runtime's menus and the stash the runtime's key-press hook
  // translates through.
  if (result)
    result = register_group(
        std::make_unique<groups::MenuGroup>(groups::MenuGroupParts{.resources = manager.resources,
                                                                   .state = manager.state,
                                                                   .stash = *manager.menus.stash,
                                                                   .menus = runtime.menus(),
                                                                   .run_script = run_script,
                                                                   .application_name = manager.package.name}));
  return result;
}

}  // namespace velmora::shell::application
