#include "velmora/definition/package_description.hpp"

#include "velmora/platform/must_succeed.hpp"

namespace velmora::definition {

namespace {
constexpr std::string_view authors = "Lena Marwick";
constexpr std::string_view description = "Velmora - Desktop App (Casement)";
constexpr std::string_view package_name = "velmora";
}  // namespace

PackageDescription make_package_description(std::string_view version_text) {
  // A text of its own, not the configuration's display name.
  std::string name = "Velmora";
  // The parser reads its own copy, released when this returns.
  const std::string version_input(version_text);
  base::SemanticVersion version = platform::must_succeed(base::SemanticVersion::parse(version_input));
  return PackageDescription{
      .name = std::move(name),
      .version = std::move(version),
      .authors = authors,
      .description = description,
      .packageName = package_name,
  };
}

}  // namespace velmora::definition
