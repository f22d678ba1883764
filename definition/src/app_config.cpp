/*
 * Builds the fixed application configuration: one main window, security settings with no content
 * security policy and the asset protocol off, package settings covering every package kind, and
 * build addresses parsed from the given constants. Only the version and the two addresses come
 * from `constants`; every other value is written out here.
 */
#include "velmora/definition/app_config.hpp"

#include "velmora/platform/must_succeed.hpp"

namespace velmora::definition {

AppConfig make_app_config(const BuildConstants& constants) {
  std::string display_name = "Velmora";
  // The configuration holds its own copy of the version text.
  std::string version(constants.version);
  std::string identifier = "dev.velmora.app";

  std::vector<WindowDefinition> window_list;
  window_list.push_back(make_main_window());

  // The window list holds only the main window.
  AppSettings app_settings{
      .windowList = std::move(window_list),
      .securitySettings =
          SecuritySettings{
              .contentSecurityPolicy = std::nullopt,
              .developmentContentSecurityPolicy = std::nullopt,
              .freezeObjectPrototype = false,
              .disableCspModification = false,
              .assetProtocolSettings = {.assetScope = std::vector<std::filesystem::path>{},
                                        .assetProtocolEnabled = false},
              .pattern = BrownfieldPattern{},
              .capabilityList = {},
              .responseHeaders = std::nullopt,
          },
      .trayIconSettings = std::nullopt,
  };

  // The development address first: when both are broken, its error is the
  // one reported.
  base::WebAddress development_url = platform::must_succeed(base::WebAddress::parse(constants.development_url));
  base::WebAddress front_end_url = platform::must_succeed(base::WebAddress::parse(constants.front_end_url));

  // Icon paths are relative texts. The Android minimum SDK level is 24, and the version code is
  // neither set nor incremented.
  PackageSettings package_settings{
      .packagingEnabled = true,
      .packageTargets = AllPackageKinds{},
      .packageIcons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                       "icons/icon.ico"},
      .windows = {.runtimeInstallMode = EmbedBootstrapper{.silent = true}},
      .linuxPackages = {.appImage = {.bundleMedia = false, .files = {}}, .debian = {.files = {}}, .rpm = {}},
      .macOs = {},
      .ios = {},
      .android = {.minimumSdkLevel = 24, .versionCode = std::nullopt, .autoIncrementVersionCode = false},
  };

  // The front-end address is wrapped as a FrontEndSource, while the development address is stored
  // bare.
  return AppConfig{
      .displayName = std::move(display_name),
      .version = std::move(version),
      .identifier = std::move(identifier),
      .appSettings = std::move(app_settings),
      .buildSettings = {.developmentUrl = std::move(development_url),
                        .frontEndUrl = FrontEndSource{std::move(front_end_url)}},
      .packageSettings = std::move(package_settings),
      .pluginSettings = {},
  };
}

}  // namespace velmora::definition
