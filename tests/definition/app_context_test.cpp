/*
 * Builds an AppContext through build_app_context with an empty front-end asset set and checks what
 * it holds: which parts are present or absent, the configuration values, the settings left unset,
 * and the package description. The BuiltContext fixture gives each test a freshly built context,
 * with config bound to that context's configuration. Other tests in the file check that the
 * context is move-only and that it moves without throwing.
 */
#include "velmora/definition/app_context.hpp"

#include <gtest/gtest.h>

#include <variant>

namespace velmora::definition {
namespace {

// Moved into the shell, never copied.
static_assert(!std::is_copy_constructible_v<AppContext>);
// The context is moved into the shell, so its move must not throw.
static_assert(std::is_nothrow_move_constructible_v<AppContext>);

class BuiltContext : public ::testing::Test {
 protected:
  // Members initialise in declaration order, so context is built before config binds to its
  // member; swapping the two lines would bind config to an object not yet constructed.
  AppContext context = build_app_context(assets::FrontEndAssetSet::empty());
  const AppConfig& config = context.config;
};

TEST_F(BuiltContext, HoldsTheSevenPartsInTheirStates) {
  EXPECT_FALSE(context.applicationIcon.has_value());
  EXPECT_FALSE(context.pluginPageScripts.has_value());

  ASSERT_TRUE(context.windowIcon.has_value());
  EXPECT_EQ(context.windowIcon->width, 32u);
  EXPECT_EQ(context.windowIcon->height, 32u);
  // A view of the constant block, not a copy of it.
  EXPECT_EQ(context.windowIcon->rgba.data(), window_icon_pixels.data());
  // 32 × 32 pixels at 4 bytes per pixel gives 4096 bytes.
  EXPECT_EQ(context.windowIcon->rgba.size(), 4096u);

  EXPECT_EQ(context.accessPolicy.allowedGrants.size(), 92u);
  EXPECT_EQ(context.accessPolicy.manifests.size(), 11u);

  ASSERT_NE(context.assetSet, nullptr);
  // dynamic_cast yields null unless the held asset set's dynamic type is a FrontEndAssetSet.
  EXPECT_NE(dynamic_cast<const assets::FrontEndAssetSet*>(context.assetSet.get()), nullptr);
  // The empty set finds nothing under any spelling, including the empty key.
  for (const char* key : {"index.html", "/index.html", ""}) {
    EXPECT_FALSE(context.assetSet->lookup(key).has_value()) << key;
  }
  EXPECT_TRUE(context.assetSet->list().empty());
  EXPECT_TRUE(context.assetSet->script_hashes_for_page("index.html").empty());
}

TEST_F(BuiltContext, ConfigurationCarriesTheApplicationsValues) {
  EXPECT_EQ(config.identifier, "dev.velmora.app");
  EXPECT_EQ(config.displayName, "Velmora");
  EXPECT_EQ(config.version, "1.0.0");
  ASSERT_EQ(config.appSettings.windowList.size(), 1u);
  // The single window is compared as a whole with make_main_window().
  EXPECT_EQ(config.appSettings.windowList[0], make_main_window());

  ASSERT_TRUE(config.buildSettings.developmentUrl.has_value());
  EXPECT_EQ(config.buildSettings.developmentUrl->href(), "http://localhost:5173/");
  EXPECT_EQ(config.buildSettings.developmentUrl->port(), 5173);
  ASSERT_TRUE(config.buildSettings.frontEndUrl.has_value());
  // frontEndUrl is a variant. get_if yields null when it holds another alternative, and the ASSERT
  // stops the test before that null is dereferenced.
  const auto* front_end = std::get_if<base::WebAddress>(&*config.buildSettings.frontEndUrl);
  ASSERT_NE(front_end, nullptr) << "not the web-address form";
  // The expected value comes from parsing the build's front-end URL constant, which must parse for
  // the dereference to be valid.
  EXPECT_EQ(*front_end, *base::WebAddress::parse(VELMORA_FRONT_END_URL));

  const auto& packaging = config.packageSettings;
  EXPECT_TRUE(packaging.packagingEnabled);
  EXPECT_TRUE(std::holds_alternative<AllPackageKinds>(packaging.packageTargets));
  EXPECT_EQ(packaging.packageIcons,
            (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                                      "icons/icon.ico"}));
  // The program points the web view at a runtime of its own only for the
  // fixed form.
  const auto* install = std::get_if<EmbedBootstrapper>(&packaging.windows.runtimeInstallMode);
  // This is an ASSERT because install is dereferenced on the next line.
  ASSERT_NE(install, nullptr);
  EXPECT_TRUE(install->silent);

  EXPECT_EQ(packaging.macOs.minimumSystemVersion, "10.13");
  EXPECT_EQ(packaging.ios.minimumSystemVersion, "14.0");
  EXPECT_EQ(packaging.linuxPackages.rpm.release, "1");
  EXPECT_EQ(packaging.android.minimumSdkLevel, 24u);
}

TEST_F(BuiltContext, SettingsLeftToTheShellAreAbsentNotEmpty) {
  const auto& security = config.appSettings.securitySettings;
  EXPECT_FALSE(security.contentSecurityPolicy.has_value());
  EXPECT_FALSE(security.developmentContentSecurityPolicy.has_value());
  EXPECT_FALSE(security.responseHeaders.has_value());
  EXPECT_FALSE(security.freezeObjectPrototype);
  // disableCspModification is either a flag or a list, and here it must hold the flag set to
  // false.
  EXPECT_EQ(security.disableCspModification, (std::variant<bool, std::vector<std::string>>(false)));
  EXPECT_TRUE(std::holds_alternative<BrownfieldPattern>(security.pattern));
  EXPECT_FALSE(security.assetProtocolSettings.assetProtocolEnabled);
  EXPECT_FALSE(config.appSettings.trayIconSettings.has_value());

  EXPECT_TRUE(config.pluginSettings.empty());
  EXPECT_TRUE(config.packageSettings.linuxPackages.appImage.files.empty());
  EXPECT_TRUE(config.packageSettings.linuxPackages.debian.files.empty());
  EXPECT_TRUE(config.packageSettings.linuxPackages.rpm.files.empty());
  EXPECT_TRUE(config.packageSettings.macOs.files.empty());
  EXPECT_FALSE(config.packageSettings.macOs.diskImageWindowPosition.has_value());
  EXPECT_FALSE(config.packageSettings.macOs.diskImageBackground.has_value());
  EXPECT_FALSE(config.packageSettings.android.versionCode.has_value());
}

TEST_F(BuiltContext, PackageDescriptionNamesTheProduct) {
  const PackageDescription& package = context.packageDescription;
  EXPECT_EQ(package.version.to_string(), "1.0.0");
  EXPECT_TRUE(package.version.pre_release.empty());
  // The version has no pre-release or build parts, so to_string yields the three numbers only.
  EXPECT_TRUE(package.version.build.empty());
  EXPECT_EQ(package.description, "Velmora - Desktop App (Casement)");
  EXPECT_EQ(package.packageName, "velmora");
  EXPECT_FALSE(package.authors.empty());

  // The same text twice, held apart: neither owner shares the other's.
  ASSERT_TRUE(config.displayName.has_value());
  EXPECT_EQ(package.name, *config.displayName);
  // Different data pointers show that each string owns its own buffer.
  EXPECT_NE(package.name.data(), config.displayName->data());
}

}  // namespace
}  // namespace velmora::definition
