#pragma once
// The one process-wide handler for activated menu items. The runtime installs
// one that forwards the item's id to its loop; the first installation stays.

#include <functional>
#include <string>

namespace velmora::shell::gtk {

using MenuEventHandler = std::function<void(const std::string& item_id)>;

// False when a handler was installed before; `handler` is then discarded.
bool install_menu_event_handler(MenuEventHandler handler);

// Called by a menu item when it is activated, on any thread.
void notify_menu_item_activated(const std::string& item_id);

}  // namespace velmora::shell::gtk
