#pragma once
// The run events a host-operation group's hook sees.

#include <string>

namespace velmora::shell::groups {

struct AppRunEvent {
  enum class Kind { Ready, MenuActivated, Exit, Other };
  Kind kind = Kind::Other;
  std::string menu_item_id;  // for MenuActivated
};

}  // namespace velmora::shell::groups
