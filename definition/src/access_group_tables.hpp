#pragma once
// The constant command lists and default-set members of the permission groups,
// from which the catalogues and the grant table are made.

#include <span>
#include <string_view>

namespace velmora::definition {

struct PermissionGroupTable {
  std::string_view key;                          // "core:window", "log", ...
  std::span<const std::string_view> commands;    // snake_case, ascending
  std::span<const std::string_view> defaultSet;  // in the group's own order
};

// All eleven groups, in ascending byte order of their keys.
std::span<const PermissionGroupTable> permission_group_tables();

}  // namespace velmora::definition
