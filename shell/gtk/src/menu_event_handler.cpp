#include "velmora/shell/gtk/menu_event_handler.hpp"

#include <memory>
#include <mutex>

namespace velmora::shell::gtk {
namespace {

std::mutex handler_lock;
std::shared_ptr<const MenuEventHandler> installed_handler;

}  // namespace

bool install_menu_event_handler(MenuEventHandler handler) {
  std::lock_guard lock(handler_lock);
  if (installed_handler) return false;
  installed_handler = std::make_shared<const MenuEventHandler>(std::move(handler));
  return true;
}

void notify_menu_item_activated(const std::string& item_id) {
  std::shared_ptr<const MenuEventHandler> handler;
  {
    std::lock_guard lock(handler_lock);
    handler = installed_handler;
  }
  // Called outside the lock: the handler may take locks of its own.
  if (handler && *handler) (*handler)(item_id);
}

}  // namespace velmora::shell::gtk
