#pragma once
// The configuration record: who the application is, its windows, where the
// front end lives, its security settings, its packaging data and the settings
// each host-operation group receives. At run time the window shell reads
// `identifier`, `windowList`, `frontEndUrl`, `freezeObjectPrototype`,
// `runtimeInstallMode` and `pluginSettings`; the rest is carried for the
// development and packaging tools. Fields that nothing reads and that carry
// no value of their own are left out.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "velmora/base/web_address.hpp"
#include "velmora/definition/build_constants.hpp"
#include "velmora/definition/window_definition.hpp"

namespace velmora::definition {

// Maps of files a package bundle places: source path to destination path.
using PackageFileMap = std::unordered_map<std::string, std::filesystem::path>;

// ----- application section -------------------------------------------------

// One policy text, or each directive with its sources.
using ContentSecurityPolicy = std::variant<std::string, std::unordered_map<std::string, std::vector<std::string>>>;

struct AssetScopeLists {
  std::vector<std::filesystem::path> allow;
  std::vector<std::filesystem::path> deny;
  std::optional<bool> requireLiteralLeadingDot;
};

using AssetScope = std::variant<std::vector<std::filesystem::path>, AssetScopeLists>;

struct AssetProtocolSettings {
  AssetScope assetScope;  // the plain list form, empty
  bool assetProtocolEnabled = false;
};

// The page talks to the shell directly, with no isolation frame.
struct BrownfieldPattern {};

struct IsolationPattern {
  std::filesystem::path folder;
};

using AppPattern = std::variant<BrownfieldPattern, IsolationPattern>;

using HeaderValue = std::variant<std::string, std::vector<std::string>, std::map<std::string, std::string>>;

struct ResponseHeaders {
  std::optional<HeaderValue> accessControlAllowCredentials;
  std::optional<HeaderValue> accessControlAllowHeaders;
  std::optional<HeaderValue> accessControlAllowMethods;
  std::optional<HeaderValue> accessControlExposeHeaders;
  std::optional<HeaderValue> accessControlMaxAge;
  std::optional<HeaderValue> crossOriginEmbedderPolicy;
  std::optional<HeaderValue> crossOriginOpenerPolicy;
  std::optional<HeaderValue> crossOriginResourcePolicy;
  std::optional<HeaderValue> permissionPolicy;  // "Permission-Policy", singular
  std::optional<HeaderValue> serviceWorkerAllowed;
  std::optional<HeaderValue> timingAllowOrigin;
  std::optional<HeaderValue> xContentTypeOptions;
  std::optional<HeaderValue> customHeader;
};

struct SecuritySettings {
  std::optional<ContentSecurityPolicy> contentSecurityPolicy;
  std::optional<ContentSecurityPolicy> developmentContentSecurityPolicy;
  bool freezeObjectPrototype = false;
  std::variant<bool, std::vector<std::string>> disableCspModification = false;
  AssetProtocolSettings assetProtocolSettings;
  AppPattern pattern = BrownfieldPattern{};
  std::vector<std::string> capabilityList;  // capability identifiers
  std::optional<ResponseHeaders> responseHeaders;
};

struct TrayIconSettings {
  std::filesystem::path iconPath;
  std::optional<std::string> tooltip;
};

struct AppSettings {
  std::vector<WindowDefinition> windowList;
  SecuritySettings securitySettings;
  std::optional<TrayIconSettings> trayIconSettings;
};

// ----- build section -------------------------------------------------------

struct FrontEndFolder {
  std::filesystem::path folder;
};

struct FrontEndFiles {
  std::vector<std::filesystem::path> files;
};

using FrontEndSource = std::variant<base::WebAddress, FrontEndFolder, FrontEndFiles>;

struct BuildSettings {
  std::optional<base::WebAddress> developmentUrl;
  std::optional<FrontEndSource> frontEndUrl;
};

// ----- packaging section ---------------------------------------------------

// Every package kind the packaging tool knows.
struct AllPackageKinds {};

using PackageTargets = std::variant<AllPackageKinds, std::vector<std::string>>;

// How the web-view runtime reaches the user's machine. Only the fixed form
// changes what the program does: it points the web view at a runtime folder
// beside the executable.
struct DownloadBootstrapper {};
struct EmbedBootstrapper {
  bool silent = true;
};
struct OfflineInstaller {};
struct SkipRuntime {};
struct FixedRuntime {
  std::filesystem::path path;
};

using RuntimeInstallMode =
    std::variant<DownloadBootstrapper, EmbedBootstrapper, OfflineInstaller, SkipRuntime, FixedRuntime>;

struct WindowsPackage {
  RuntimeInstallMode runtimeInstallMode = EmbedBootstrapper{.silent = true};
};

struct AppImagePackage {
  bool bundleMedia = false;
  PackageFileMap files;
};

struct DebianPackage {
  PackageFileMap files;
};

struct RpmPackage {
  std::string release = "1";
  std::uint32_t epoch = 0;
  PackageFileMap files;
};

struct LinuxPackages {
  AppImagePackage appImage;
  DebianPackage debian;
  RpmPackage rpm;
};

struct DiskImageSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

struct DiskImagePosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct MacOsPackage {
  std::string minimumSystemVersion = "10.13";
  bool hardenedRuntime = true;
  DiskImageSize diskImageWindowSize{660, 400};
  DiskImagePosition diskImageAppPosition{180, 170};
  DiskImagePosition diskImageFolderPosition{480, 170};
  std::optional<DiskImagePosition> diskImageWindowPosition;
  std::optional<std::filesystem::path> diskImageBackground;
  PackageFileMap files;
};

struct IosPackage {
  std::string minimumSystemVersion = "14.0";
};

struct AndroidPackage {
  std::uint32_t minimumSdkLevel = 24;
  std::optional<std::uint32_t> versionCode;
  bool autoIncrementVersionCode = false;
};

struct PackageSettings {
  bool packagingEnabled = true;
  PackageTargets packageTargets = AllPackageKinds{};
  std::vector<std::string> packageIcons;
  WindowsPackage windows;
  LinuxPackages linuxPackages;
  MacOsPackage macOs;
  IosPackage ios;
  AndroidPackage android;
};

// ----- the record ----------------------------------------------------------

struct AppConfig {
  std::optional<std::string> displayName;
  std::optional<std::string> version;
  std::string identifier;
  AppSettings appSettings;
  BuildSettings buildSettings;
  PackageSettings packageSettings;
  // Group name to the settings handed to that group when it starts.
  std::unordered_map<std::string, nlohmann::json> pluginSettings;
};

// The application's configuration. Both front-end addresses go through the
// web-address parser as must-succeed conversions, the development address
// first.
AppConfig make_app_config(const BuildConstants& constants);

}  // namespace velmora::definition
