#pragma once
// The one value that describes the application to the window shell. Built
// once, moved into the shell, never copied and never changed.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "velmora/assets/front_end_asset_set.hpp"
#include "velmora/definition/access_policy.hpp"
#include "velmora/definition/app_config.hpp"
#include "velmora/definition/build_constants.hpp"
#include "velmora/definition/package_description.hpp"
#include "velmora/definition/window_icon.hpp"

namespace velmora::definition {

struct AppContext {
  AppConfig config;
  PackageDescription packageDescription;
  std::optional<std::vector<std::uint8_t>> applicationIcon;
  std::optional<WindowIcon> windowIcon;
  AccessPolicy accessPolicy;
  std::unique_ptr<const assets::AssetProvider> assetSet;
  // Scripts that plugins add to a global page interface: constant data.
  std::optional<std::span<const std::string_view>> pluginPageScripts;
};

// The application's context from the constants of this build. A failing
// conversion is a fatal stop; nothing is returned and nothing stays
// allocated.
AppContext build_app_context(assets::FrontEndAssetSet set);

// The same from other constants, so that tests can make a conversion fail.
AppContext build_app_context_with(const BuildConstants& constants, assets::FrontEndAssetSet set);

}  // namespace velmora::definition
