/*
 * Keeps menus by id behind one mutex so they can be added, removed and queried from several
 * threads, and offers a key press to each stored menu in turn.
 */
#include "velmora/shell/groups/menu_stash.hpp"

namespace velmora::shell::groups {

void MenuStash::put(std::string menu_id, std::shared_ptr<StashedMenu> menu) {
  std::lock_guard guard(lock_);
  // A menu already stored under the same id is replaced.
  menus_.insert_or_assign(std::move(menu_id), std::move(menu));
}

void MenuStash::remove(std::string_view menu_id) {
  std::lock_guard guard(lock_);
  if (auto it = menus_.find(std::string(menu_id)); it != menus_.end()) menus_.erase(it);
}

bool MenuStash::contains(std::string_view menu_id) const {
  std::lock_guard guard(lock_);
  return menus_.contains(std::string(menu_id));
}

bool MenuStash::translate(const runtime::KeyPress& press) {
  std::lock_guard guard(lock_);
  for (auto& [id, menu] : menus_) {
    // The first menu whose accelerator matches ends the search; the lock stays held while each
    // menu checks the press.
    if (menu->activate_accelerator(press)) return true;
  }
  return false;
}

}  // namespace velmora::shell::groups
