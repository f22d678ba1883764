/*
 * Works on trees of MenuEntry. It maps kinds and predefined actions to and from their wire names,
 * and gives predefined items their text and accelerators. It also inserts and removes children
 * with checks, searches by id and by key press, and converts a tree to the runtime's native menu
 * description. Children are shared pointers, so one entry can sit in several containers; the
 * insertion check refuses only the cases that would make a cycle. None of these functions lock;
 * MenuGroup calls the tree-walking ones with its menu lock held.
 */
#include "velmora/shell/groups/menu_entry.hpp"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "velmora/shell/groups/menu_accelerator.hpp"

namespace velmora::shell::groups {
namespace {

// On the wire, Normal is called "MenuItem".
constexpr std::array<std::pair<MenuEntry::Kind, std::string_view>, 6> kind_names{{
    {MenuEntry::Kind::Menu, "Menu"},
    {MenuEntry::Kind::Submenu, "Submenu"},
    {MenuEntry::Kind::Normal, "MenuItem"},
    {MenuEntry::Kind::Check, "Check"},
    {MenuEntry::Kind::Icon, "Icon"},
    {MenuEntry::Kind::Predefined, "Predefined"},
}};

constexpr std::array<std::pair<runtime::PredefinedMenuAction, std::string_view>, 12> action_names{{
    {runtime::PredefinedMenuAction::Separator, "Separator"},
    {runtime::PredefinedMenuAction::Copy, "Copy"},
    {runtime::PredefinedMenuAction::Cut, "Cut"},
    {runtime::PredefinedMenuAction::Paste, "Paste"},
    {runtime::PredefinedMenuAction::SelectAll, "SelectAll"},
    {runtime::PredefinedMenuAction::Undo, "Undo"},
    {runtime::PredefinedMenuAction::Redo, "Redo"},
    {runtime::PredefinedMenuAction::Minimize, "Minimize"},
    {runtime::PredefinedMenuAction::Maximize, "Maximize"},
    {runtime::PredefinedMenuAction::CloseWindow, "CloseWindow"},
    {runtime::PredefinedMenuAction::Quit, "Quit"},
    {runtime::PredefinedMenuAction::About, "About"},
}};

// Menu and Submenu both become native submenus with their children converted recursively. Icon
// becomes a Normal native item, and its icon field is still copied across.
runtime::NativeMenuItem native_item_of(const MenuEntry& entry) {
  runtime::NativeMenuItem item;
  item.id = entry.id;
  item.text = entry.text;
  item.enabled = entry.enabled;
  item.checked = entry.checked;
  item.accelerator = entry.accelerator;
  item.icon = entry.icon;
  item.action = entry.action;
  item.application_name = entry.application_name;
  switch (entry.kind) {
    case MenuEntry::Kind::Menu:
    case MenuEntry::Kind::Submenu:
      item.kind = runtime::NativeMenuItem::Kind::Submenu;
      for (const auto& child : entry.items) item.items.push_back(native_item_of(*child));
      break;
    case MenuEntry::Kind::Check: item.kind = runtime::NativeMenuItem::Kind::Check; break;
    case MenuEntry::Kind::Predefined: item.kind = runtime::NativeMenuItem::Kind::Predefined; break;
    case MenuEntry::Kind::Normal:
    case MenuEntry::Kind::Icon: item.kind = runtime::NativeMenuItem::Kind::Normal; break;
  }
  return item;
}

}  // namespace

std::string_view menu_kind_name(MenuEntry::Kind kind) {
  for (const auto& [k, name] : kind_names)
    if (k == kind) return name;
  // This fallback covers a kind missing from kind_names.
  return "MenuItem";
}

std::optional<MenuEntry::Kind> menu_kind_of(std::string_view name) {
  for (const auto& [kind, n] : kind_names)
    if (n == name) return kind;
  return std::nullopt;
}

std::optional<runtime::PredefinedMenuAction> predefined_action_of(std::string_view name) {
  for (const auto& [action, n] : action_names)
    if (n == name) return action;
  return std::nullopt;
}

std::string predefined_text(runtime::PredefinedMenuAction action, std::string_view application_name) {
  switch (action) {
    case runtime::PredefinedMenuAction::Separator: return "";
    case runtime::PredefinedMenuAction::Copy: return "Copy";
    case runtime::PredefinedMenuAction::Cut: return "Cut";
    case runtime::PredefinedMenuAction::Paste: return "Paste";
    case runtime::PredefinedMenuAction::SelectAll: return "Select All";
    case runtime::PredefinedMenuAction::Undo: return "Undo";
    case runtime::PredefinedMenuAction::Redo: return "Redo";
    case runtime::PredefinedMenuAction::Minimize: return "Minimize";
    case runtime::PredefinedMenuAction::Maximize: return "Maximize";
    case runtime::PredefinedMenuAction::CloseWindow: return "Close Window";
    case runtime::PredefinedMenuAction::Quit: return "Quit";
    case runtime::PredefinedMenuAction::About:
      // With an application name, the item reads "About " followed by that name.
      return application_name.empty() ? "About" : fmt::format("About {}", application_name);
  }
  return "";
}

std::optional<runtime::Accelerator> predefined_accelerator(runtime::PredefinedMenuAction action) {
  // Defaults go through parse_accelerator, so they match key presses exactly as user accelerators
  // do. A parse failure and every other action give no accelerator.
  const char* text = nullptr;
  switch (action) {
    case runtime::PredefinedMenuAction::Copy: text = "Ctrl+C"; break;
    case runtime::PredefinedMenuAction::Cut: text = "Ctrl+X"; break;
    case runtime::PredefinedMenuAction::Paste: text = "Ctrl+V"; break;
    case runtime::PredefinedMenuAction::SelectAll: text = "Ctrl+A"; break;
    case runtime::PredefinedMenuAction::Undo: text = "Ctrl+Z"; break;
    case runtime::PredefinedMenuAction::Redo: text = "Ctrl+Shift+Z"; break;
    default: return std::nullopt;
  }
  auto accelerator = parse_accelerator(text);
  return accelerator ? std::optional(*accelerator) : std::nullopt;
}

// Identity decides, not id equality. The search covers the entry itself and every descendant.
bool menu_holds(const MenuEntry& entry, const MenuEntry& inner) {
  if (&entry == &inner) return true;
  for (const auto& child : entry.items)
    if (menu_holds(*child, inner)) return true;
  return false;
}

std::expected<void, std::string> insert_menu_items(MenuEntry& container, std::size_t position,
                                                   const std::vector<std::shared_ptr<MenuEntry>>& items) {
  if (!container.is_container())
    return std::unexpected(fmt::format("a {} holds no items", menu_kind_name(container.kind)));
  if (position > container.items.size())
    return std::unexpected(
        fmt::format("position {} is out of range for a menu of {} items", position, container.items.size()));
  // All items are checked before any is inserted, so a failure leaves the container unchanged.
  for (const auto& item : items) {
    if (item->kind == MenuEntry::Kind::Menu) return std::unexpected("a Menu cannot be an item of another menu");
    // Inserting an entry that contains the container, or the container itself, would make a cycle
    // in the tree.
    if (menu_holds(*item, container))
      return std::unexpected(fmt::format("item \"{}\" holds this menu and cannot become one of its items", item->id));
  }
  // A position equal to the item count appends at the end.
  container.items.insert(container.items.begin() + static_cast<std::ptrdiff_t>(position), items.begin(), items.end());
  return {};
}

std::expected<std::shared_ptr<MenuEntry>, std::string> remove_menu_item_at(MenuEntry& container, std::size_t position) {
  if (!container.is_container())
    return std::unexpected(fmt::format("a {} holds no items", menu_kind_name(container.kind)));
  // Here the position must be below the item count, unlike insert, which also accepts the count
  // itself.
  if (position >= container.items.size())
    return std::unexpected(
        fmt::format("position {} is out of range for a menu of {} items", position, container.items.size()));
  auto removed = container.items[position];
  container.items.erase(container.items.begin() + static_cast<std::ptrdiff_t>(position));
  return removed;
}

// Only direct children are searched, and only the first child that is this very object is removed.
bool remove_menu_item(MenuEntry& container, const MenuEntry& item) {
  for (auto it = container.items.begin(); it != container.items.end(); ++it) {
    if (it->get() == &item) {
      container.items.erase(it);
      return true;
    }
  }
  return false;
}

// Depth-first in child order: the first match wins, and a container whose id matches is returned
// before its own children are searched.
std::shared_ptr<MenuEntry> find_menu_item(const MenuEntry& container, std::string_view id) {
  for (const auto& child : container.items) {
    if (child->id == id) return child;
    if (child->is_container())
      if (auto found = find_menu_item(*child, id)) return found;
  }
  return nullptr;
}

// A disabled container hides its whole subtree. Predefined items are never matched here, and the
// first enabled match in depth-first order wins.
std::optional<std::string> find_accelerator_item(const MenuEntry& container, const runtime::KeyPress& press) {
  for (const auto& child : container.items) {
    if (!child->enabled) continue;
    if (child->is_container()) {
      if (auto found = find_accelerator_item(*child, press)) return found;
      continue;
    }
    if (child->kind == MenuEntry::Kind::Predefined || !child->accelerator) continue;
    if (accelerator_matches(*child->accelerator, press)) return child->id;
  }
  return std::nullopt;
}

// Only the menu's children go into the native menu; the top entry itself does not.
runtime::NativeMenu native_menu_of(const MenuEntry& menu) {
  runtime::NativeMenu native;
  for (const auto& child : menu.items) native.items.push_back(native_item_of(*child));
  return native;
}

}  // namespace velmora::shell::groups
