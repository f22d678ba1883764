/*
 * Assembles the application context from build constants and a front-end asset set. It combines
 * the configuration, package description, access policy and default window icon, and sets no
 * application icon or plugin page scripts.
 */
#include "velmora/definition/app_context.hpp"

namespace velmora::definition {

AppContext build_app_context_with(const BuildConstants& constants, assets::FrontEndAssetSet set) {
  AppConfig config = make_app_config(constants);
  // The asset set is moved onto the heap and held only through the const AssetProvider interface.
  std::unique_ptr<const assets::AssetProvider> asset_set = std::make_unique<assets::FrontEndAssetSet>(std::move(set));
  PackageDescription package_description = make_package_description(constants.version);
  AccessPolicy access_policy = build_access_policy(constants.window_pattern);
  return AppContext{
      .config = std::move(config),
      .packageDescription = std::move(package_description),
      .applicationIcon = std::nullopt,
      .windowIcon = default_window_icon(),
      .accessPolicy = std::move(access_policy),
      .assetSet = std::move(asset_set),
      .pluginPageScripts = std::nullopt,
  };
}

AppContext build_app_context(assets::FrontEndAssetSet set) {
  return build_app_context_with(BuildConstants::production(), std::move(set));
}

}  // namespace velmora::definition
