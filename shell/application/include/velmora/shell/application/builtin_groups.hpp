#pragma once
// The shell's built-in host-operation groups, registered in their fixed order.

#include <expected>

#include "velmora/shell/application/application.hpp"
#include "velmora/shell/groups/group_initialization_error.hpp"

namespace velmora::shell::application {

// "path", "event", "window", "webview", "app", "resources", "image", "menu".
// Stops at the first registration that fails. There is no tray group.
std::expected<void, groups::GroupInitializationError> register_builtin_groups(Application& application);

}  // namespace velmora::shell::application
