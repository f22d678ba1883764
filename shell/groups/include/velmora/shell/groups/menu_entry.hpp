#pragma once
// One menu, submenu or item a page made, held in its web view's resource
// table. Menus and submenus hold their items; an item may sit in several
// menus. Every access goes through the menu group's one lock; the functions
// here take none.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/shell/groups/resource_table.hpp"
#include "velmora/shell/runtime/runtime_menus.hpp"

namespace velmora::shell::groups {

class MenuEntry final : public Resource {
 public:
  enum class Kind { Menu, Submenu, Normal, Check, Icon, Predefined };

  Kind kind = Kind::Normal;
  std::string id;
  ResourceId rid = 0;  // in the table of the web view that made it
  std::string text;
  bool enabled = true;
  bool checked = false;
  std::optional<runtime::Accelerator> accelerator;
  std::optional<runtime::RgbaImage> icon;
  runtime::PredefinedMenuAction action = runtime::PredefinedMenuAction::Separator;
  std::string application_name;                   // the About item's
  std::vector<std::shared_ptr<MenuEntry>> items;  // Menu and Submenu

  bool is_container() const { return kind == Kind::Menu || kind == Kind::Submenu; }
};

// The page's names for the kinds: "Menu", "Submenu", "MenuItem", "Check",
// "Icon", "Predefined".
std::string_view menu_kind_name(MenuEntry::Kind kind);
std::optional<MenuEntry::Kind> menu_kind_of(std::string_view name);

// "Separator", "Copy", "Cut", "Paste", "SelectAll", "Undo", "Redo",
// "Minimize", "Maximize", "CloseWindow", "Quit", "About".
std::optional<runtime::PredefinedMenuAction> predefined_action_of(std::string_view name);
// The text a predefined item shows unless the page gives one.
std::string predefined_text(runtime::PredefinedMenuAction action, std::string_view application_name);
// The editing keys the web view itself answers, shown beside the text.
std::optional<runtime::Accelerator> predefined_accelerator(runtime::PredefinedMenuAction action);

// Puts `items` into `container` at `position` (0 to the item count). Refused
// for a container that holds no items, a position past the end, a Menu as an
// item, and an item that holds `container` (or is it).
std::expected<void, std::string> insert_menu_items(MenuEntry& container, std::size_t position,
                                                   const std::vector<std::shared_ptr<MenuEntry>>& items);
std::expected<std::shared_ptr<MenuEntry>, std::string> remove_menu_item_at(MenuEntry& container, std::size_t position);
// Removes the first place of `item`; false when `container` does not hold it.
bool remove_menu_item(MenuEntry& container, const MenuEntry& item);

// Whether `entry` is `inner` or holds it at any depth.
bool menu_holds(const MenuEntry& entry, const MenuEntry& inner);

// The first entry with menu id `id` among the container's items, depth first
// through submenus.
std::shared_ptr<MenuEntry> find_menu_item(const MenuEntry& container, std::string_view id);

// The id of the first enabled item, outside disabled submenus, whose
// accelerator the press matches. Predefined items are left to the web view.
std::optional<std::string> find_accelerator_item(const MenuEntry& container, const runtime::KeyPress& press);

// A snapshot for the backend.
runtime::NativeMenu native_menu_of(const MenuEntry& menu);

}  // namespace velmora::shell::groups
