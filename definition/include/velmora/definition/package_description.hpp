#pragma once
// The application's identity as a package. The page reads `name` and
// `version` through the application group.

#include <string>
#include <string_view>

#include "velmora/base/semantic_version.hpp"

namespace velmora::definition {

struct PackageDescription {
  std::string name;
  base::SemanticVersion version;
  // Views of constant data: never copied, never freed.
  std::string_view authors;
  std::string_view description;
  std::string_view packageName;
};

// `version_text` goes through the semantic-version parser as a must-succeed
// conversion.
PackageDescription make_package_description(std::string_view version_text);

}  // namespace velmora::definition
