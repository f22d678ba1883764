#pragma once
// Shared record: the file-access scopes. This application grants none.

#include <string_view>

namespace velmora::shell::groups {

struct FileScopeSet {
  static constexpr std::string_view record_name = "FileScopeSet";
};

}  // namespace velmora::shell::groups
