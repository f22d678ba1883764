/*
 * Builds the runtime window spec for each configured window and creates that window. Sizes,
 * position, flags and theme come from the definition, and the icon comes from the window
 * registry's default. The web view gets the shell's start-up scripts, a request handler for page
 * calls, an asset responder bound to the configured content-security policy, and a data folder.
 * Creation records the web-view/window pair first and removes it if the runtime refuses, so the
 * created events are raised only for windows that exist.
 */
#include "velmora/shell/application/window_creation.hpp"

#include "velmora/definition/window_address.hpp"
#include "velmora/platform/xdg_directories.hpp"
#include "velmora/shell/application/asset_responder.hpp"
#include "velmora/shell/application/window_events.hpp"
#include "velmora/shell/bridge/origin_classification.hpp"
#include "velmora/shell/bridge/request_handler.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::application {

namespace {

// The front-end address the windows open and whose origin is local: the
// configured web address, or the shell's own asset address.
base::WebAddress base_address(const definition::AppConfig& config) {
  // A front-end source that holds anything other than a web address falls back to the asset
  // origin.
  if (const auto& source = config.buildSettings.frontEndUrl) {
    if (const auto* address = std::get_if<base::WebAddress>(&*source)) return *address;
  }
  return *base::WebAddress::parse(std::string(protocol::asset_address_origin) + "/");
}

// Zero and negative sizes become 0 and fractions are cut off: 799.6 gives 799.
std::uint32_t pixels(double logical) { return logical <= 0 ? 0 : static_cast<std::uint32_t>(logical); }

std::optional<runtime::LogicalSize> size_of(std::optional<double> width, std::optional<double> height) {
  // With only one side given, the other becomes 0: minWidth 300 alone gives {300, 0}.
  if (!width && !height) return std::nullopt;
  return runtime::LogicalSize{pixels(width.value_or(0)), pixels(height.value_or(0))};
}

std::optional<runtime::LogicalSize> max_size_of(std::optional<double> width, std::optional<double> height) {
  if (!width && !height) return std::nullopt;
  // A missing side becomes 1,048,576 so that only the given side is bounded: maxHeight 600 alone
  // gives {1048576, 600}.
  constexpr double unbounded = 1 << 20;
  return runtime::LogicalSize{pixels(width.value_or(unbounded)), pixels(height.value_or(unbounded))};
}

std::vector<std::string> page_scripts(ApplicationManager& manager) {
  // The order of the start-up scripts: the call script first, then the prototype freeze when
  // configured, then each group's page scripts.
  std::vector<std::string> scripts{manager.webview.call_script};
  if (manager.config.appSettings.securitySettings.freezeObjectPrototype) {
    scripts.emplace_back("Object.freeze(Object.prototype)");
  }
  for (auto& script : manager.groups.page_scripts()) scripts.push_back(std::move(script.text));
  return scripts;
}

std::shared_ptr<bridge::RequestHandler> make_request_handler(ApplicationManager& manager) {
  // Holds references to the manager's policy, lock, groups and window registry, so the manager
  // must outlive every handler built here.
  return std::make_shared<bridge::RequestHandler>(bridge::RequestHandlerInputs{
      .access_policy = manager.access_policy,
      .access_policy_lock = manager.access_policy_lock,
      .front_end_address = base_address(manager.config),
      .asset_address = *base::WebAddress::parse(protocol::asset_address_origin),
      .invoke_key = manager.webview.invoke_key,
      .groups = manager.groups,
      .window_of_webview = [&windows =
                                manager.windows](std::string_view label) { return windows.window_of_webview(label); },
      .invoke_handler = manager.webview.invoke_handler,
  });
}

}  // namespace

std::filesystem::path web_view_data_folder(const std::string& identifier) {
  // With no home folder known at all, the root stands in for it.
  const auto data = platform::xdg::data_home();
  // With no data home known, the folder is "/.local/share/<identifier>".
  return std::filesystem::path(data ? *data : "/.local/share") / identifier;
}

runtime::WindowSpec window_spec_for(const definition::WindowDefinition& definition, ApplicationManager& manager) {
  const auto& icon = manager.windows.default_icon();
  runtime::WindowSpec spec;
  spec.label = definition.label;
  spec.title = definition.title;
  spec.inner_size = runtime::LogicalSize{pixels(definition.width), pixels(definition.height)};
  spec.min_inner_size = size_of(definition.minWidth, definition.minHeight);
  spec.max_inner_size = max_size_of(definition.maxWidth, definition.maxHeight);
  spec.resizable = definition.resizable;
  spec.decorations = definition.decorations;
  spec.visible = definition.visible;
  spec.focused = definition.focus;
  spec.fullscreen = definition.fullscreen;
  spec.maximized = definition.maximized;
  spec.always_on_top = definition.alwaysOnTop;
  // A position is set only when both x and y are given; one coordinate alone sets none.
  if (definition.x && definition.y) {
    spec.position =
        runtime::LogicalPosition{static_cast<std::int32_t>(*definition.x), static_cast<std::int32_t>(*definition.y)};
  }
  spec.centered = definition.center;
  // The definition names no icon of its own: the window gets the default.
  if (!icon.rgba.empty()) spec.icon = runtime::RgbaImage{icon.width, icon.height, {icon.rgba.begin(), icon.rgba.end()}};
  if (definition.theme)
    spec.theme = *definition.theme == definition::Theme::Dark ? runtime::Theme::Dark : runtime::Theme::Light;

  spec.webview.label = definition.label;
  spec.webview.url = definition::window_address(definition.url, base_address(manager.config)).href();
  spec.webview.init_scripts = page_scripts(manager);
  auto handler = make_request_handler(manager);
  // The handler is captured by shared pointer, so it lives as long as the web view keeps this
  // callback.
  spec.webview.ipc_handler = [handler](const runtime::IpcRequest& head, const runtime::IpcBodyReader& read_body) {
    return handler->handle(head, read_body);
  };
  // Binds references to the manager's asset set and configured policy; each asset request reads
  // them at the time it is served.
  spec.webview.asset_handler = [&assets = *manager.asset_set,
                                &policy = manager.config.appSettings.securitySettings.contentSecurityPolicy](
                                   const std::string& path) { return respond_with_asset(assets, policy, path); };
  // value_or takes an argument already evaluated, so the default folder is computed even when the
  // definition names its own.
  spec.webview.data_directory = definition.dataDirectory.value_or(web_view_data_folder(manager.config.identifier));
  return spec;
}

std::expected<void, runtime::RuntimeError> create_configured_window(const definition::WindowDefinition& definition,
                                                                    ApplicationManager& manager) {
  runtime::WindowSpec spec = window_spec_for(definition, manager);
  const std::string window_label = spec.label;
  const std::string webview_label = spec.webview.label;
  // The pair is recorded before the runtime is asked and removed again on failure, so a failed
  // creation leaves no entry in the registry.
  manager.windows.add_webview(webview_label, window_label);
  auto created = manager.runtime->create_window(std::move(spec));
  if (!created) {
    manager.windows.remove_window(window_label);
    return created;
  }
  // Page listeners hear of the window first and then of its web view.
  raise_window_created(manager, window_label, webview_label);
  return created;
}

}  // namespace velmora::shell::application
