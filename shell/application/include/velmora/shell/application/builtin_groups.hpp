#pragma once
// The shell's built-in host-operation groups, registered in their fixed order.

#include <expected>

#include "velmora/shell/application/application.hpp"
#include "velmora/shell/group_initialization_error.hpp"

namespace velmora::shell {

// "path", "event", "window", "webview", "app", "resources", "image", "menu".
// Stops at the first registration that fails. There is no tray group.
std::expected<void, GroupInitializationError> register_builtin_groups(Application& application);

}  // namespace velmora::shell
