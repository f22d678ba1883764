#pragma once
// Semantic Versioning 2.0.0.

#include <compare>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "velmora/base/message_error.hpp"

namespace velmora::base {

using SemverError = MessageError;  // e.g. "leading zero in minor version"

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;  // without the "-"; empty when there is none
  std::string build;        // without the "+"; empty when there is none

  static std::expected<SemanticVersion, SemverError> parse(std::string_view text);
  std::string to_string() const;  // gives the parsed text back exactly
  bool operator==(const SemanticVersion&) const = default;
};

}  // namespace velmora::base
