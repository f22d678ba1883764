/*
 * Holds the window registry, whose web-view-to-window map is guarded by one lock taken for each
 * call, and the manager's constructor, which moves the build's parts in.
 */
#include "velmora/shell/application/application_manager.hpp"

namespace velmora::shell::application {

void WindowRegistry::add_webview(std::string webview_label, std::string window_label) {
  std::lock_guard guard(lock_);
  // A web view added again under another window is moved to it; the last window given wins.
  window_of_webview_.insert_or_assign(std::move(webview_label), std::move(window_label));
}

void WindowRegistry::remove_window(std::string_view window_label) {
  std::lock_guard guard(lock_);
  // The map is keyed by web view, so every entry is scanned and each web view of the window is
  // erased.
  std::erase_if(window_of_webview_, [&](const auto& entry) { return entry.second == window_label; });
}

std::optional<std::string> WindowRegistry::window_of_webview(std::string_view webview_label) const {
  std::lock_guard guard(lock_);
  // A copy is returned, so the answer stays valid after the lock is released.
  if (auto it = window_of_webview_.find(webview_label); it != window_of_webview_.end()) return it->second;
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> WindowRegistry::webviews() const {
  std::lock_guard guard(lock_);
  // A snapshot taken under the lock, in the map's order of web view labels.
  return {window_of_webview_.begin(), window_of_webview_.end()};
}

// The window registry is made from the default icon alone; the menus, listeners, groups, state and
// resources start default-constructed. The span of plugin page scripts is copied without its
// strings, which must outlive the manager.
ApplicationManager::ApplicationManager(definition::AppConfig config_, definition::PackageDescription package_,
                                       definition::WindowIcon default_icon, WebViewPart webview_part,
                                       std::unique_ptr<const assets::AssetProvider> asset_set_,
                                       definition::AccessPolicy policy,
                                       std::optional<std::vector<std::uint8_t>> application_icon_,
                                       std::optional<std::span<const std::string_view>> plugin_page_scripts_)
    : config(std::move(config_)),
      package(std::move(package_)),
      windows(default_icon),
      webview(std::move(webview_part)),
      asset_set(std::move(asset_set_)),
      access_policy(std::move(policy)),
      application_icon(std::move(application_icon_)),
      plugin_page_scripts(plugin_page_scripts_) {}

}  // namespace velmora::shell::application
