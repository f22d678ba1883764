#pragma once
// The menus that are an application's or a window's menu, by menu id. The
// key hook walks them for every key press, before the toolkit sees it.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "velmora/shell/runtime/runtime.hpp"

namespace velmora::shell::groups {

class StashedMenu {
 public:
  virtual ~StashedMenu() = default;
  // Activates the item whose accelerator the press matches; true if one did.
  // Called with the stash's lock held: it must not take that lock.
  virtual bool activate_accelerator(const runtime::KeyPress& press) = 0;
};

class MenuStash {
 public:
  void put(std::string menu_id, std::shared_ptr<StashedMenu> menu);
  void remove(std::string_view menu_id);
  bool contains(std::string_view menu_id) const;

  // The first menu that takes the press consumes it.
  bool translate(const runtime::KeyPress& press);

 private:
  mutable std::mutex lock_;
  std::unordered_map<std::string, std::shared_ptr<StashedMenu>> menus_;
};

}  // namespace velmora::shell::groups
