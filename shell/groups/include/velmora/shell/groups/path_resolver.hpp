#pragma once
// Shared record: the application handle the path group resolves directories
// with.

#include <string_view>

#include "velmora/shell/groups/application_handle.hpp"

namespace velmora::shell::groups {

struct PathResolver {
  static constexpr std::string_view record_name = "PathResolver";
  ApplicationHandle application;
};

}  // namespace velmora::shell::groups
