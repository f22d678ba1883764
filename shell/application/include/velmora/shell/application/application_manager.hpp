#pragma once
// The shell's state for the one application, assembled once by the build
// from the parts of the application context and the builder's settings. The
// application and its handle share it; it lives until the process ends.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/assets/front_end_asset_set.hpp"
#include "velmora/definition/access_policy.hpp"
#include "velmora/definition/app_config.hpp"
#include "velmora/definition/package_description.hpp"
#include "velmora/definition/window_icon.hpp"
#include "velmora/shell/application/application_builder.hpp"
#include "velmora/shell/application/listener_registry.hpp"
#include "velmora/shell/groups/application_handle.hpp"
#include "velmora/shell/groups/group_store.hpp"
#include "velmora/shell/groups/listener_table.hpp"
#include "velmora/shell/groups/menu_stash.hpp"
#include "velmora/shell/groups/resource_table.hpp"
#include "velmora/shell/groups/shared_state_store.hpp"
#include "velmora/shell/runtime/runtime.hpp"

namespace velmora::shell::application {

// Windows and web views by label, and the icon a window gets when it names
// none of its own. A second list beside the runtime's, because the runtime
// forgets a window before it reports it destroyed, and the destroyed
// window's web views must still be found to release their images and menus.
class WindowRegistry {
 public:
  explicit WindowRegistry(definition::WindowIcon default_icon) : default_icon_(default_icon) {}

  const definition::WindowIcon& default_icon() const { return default_icon_; }

  void add_webview(std::string webview_label, std::string window_label);
  void remove_window(std::string_view window_label);
  std::optional<std::string> window_of_webview(std::string_view webview_label) const;
  // (web view label, window label) pairs, by web view label.
  std::vector<std::pair<std::string, std::string>> webviews() const;

 private:
  definition::WindowIcon default_icon_;
  mutable std::mutex lock_;
  std::map<std::string, std::string, std::less<>> window_of_webview_;
};

struct WebViewPart {
  std::string call_script;
  std::string invoke_key;  // a copy of the builder's key
  InvokeHandler invoke_handler;
};

struct MenuPart {
  std::shared_ptr<groups::MenuStash> stash = std::make_shared<groups::MenuStash>();
  // The application menu's slot: the builder makes none, so it stays empty and nothing reads it.
  std::optional<std::string> app_menu_id;
};

class ApplicationManager final : public groups::ApplicationState {
 public:
  ApplicationManager(definition::AppConfig config, definition::PackageDescription package,
                     definition::WindowIcon default_icon, WebViewPart webview_part,
                     std::unique_ptr<const assets::AssetProvider> asset_set, definition::AccessPolicy policy,
                     std::optional<std::vector<std::uint8_t>> application_icon,
                     std::optional<std::span<const std::string_view>> plugin_page_scripts);

  definition::AppConfig config;
  definition::PackageDescription package;
  WindowRegistry windows;
  WebViewPart webview;
  MenuPart menus;
  ListenerRegistry listeners;
  // The pages' event listeners: served by the event group, raised to by
  // the window events. Made with the groups.
  std::shared_ptr<groups::ListenerTable> event_listeners;
  groups::GroupStore groups;
  groups::SharedStateStore state;
  // Images and menus the pages made, by web view.
  groups::ResourceTables resources;
  std::unique_ptr<const assets::AssetProvider> asset_set;

  // Taken for the look-up of each call from the page.
  std::mutex access_policy_lock;
  definition::AccessPolicy access_policy;

  // Kept from the AppContext as the manager is to hold it; nothing reads either (both are empty here).
  std::optional<std::vector<std::uint8_t>> application_icon;
  std::optional<std::span<const std::string_view>> plugin_page_scripts;

  // The runtime lives until the process ends; set by the build.
  runtime::Runtime* runtime = nullptr;
};

}  // namespace velmora::shell::application
