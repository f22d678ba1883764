#pragma once
// Native menus, built by the backend from a plain description each time one
// is shown: a window's menu bar above its web view, or a popup. The
// description is a snapshot; changing a menu means showing it again.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/shell/runtime/runtime.hpp"
#include "velmora/shell/runtime/runtime_window_spec.hpp"

namespace velmora::shell::runtime {

// A key with its modifiers: KeyModifier bits and an X11 keysym, letters in
// lower case.
struct Accelerator {
  std::uint32_t modifiers = 0;
  std::uint32_t keysym = 0;
  bool operator==(const Accelerator&) const = default;
};

// Items whose work the backend does itself; activating one sends no menu
// event.
enum class PredefinedMenuAction {
  Separator,
  Copy,
  Cut,
  Paste,
  SelectAll,
  Undo,
  Redo,
  Minimize,
  Maximize,
  CloseWindow,
  Quit,
  About,
};

struct NativeMenuItem {
  enum class Kind { Submenu, Normal, Check, Predefined };
  Kind kind = Kind::Normal;
  std::string id;  // handed to the menu-event handler on activation
  std::string text;
  bool enabled = true;
  bool checked = false;                    // Check items only
  std::optional<Accelerator> accelerator;  // shown beside the text
  std::optional<RgbaImage> icon;
  PredefinedMenuAction action = PredefinedMenuAction::Separator;  // Predefined items only
  std::string application_name;                                   // the About item's dialog
  std::vector<NativeMenuItem> items;                              // Submenu items only
};

struct NativeMenu {
  std::vector<NativeMenuItem> items;
};

class RuntimeMenus {
 public:
  virtual ~RuntimeMenus() = default;

  // Main thread. Shows `menu` as the window's menu bar above its web view,
  // in place of any bar before.
  virtual std::expected<void, RuntimeError> set_window_menu(std::string_view window_label, const NativeMenu& menu) = 0;
  // Main thread. Shows `menu` on every window that has no menu of its own,
  // windows created later included.
  virtual void set_application_menu(const NativeMenu& menu) = 0;

  // Main thread. Pops `menu` up over the window: at `position` (logical
  // pixels from the top left of the window's content), or at the pointer.
  virtual std::expected<void, RuntimeError> popup(std::string_view window_label, const NativeMenu& menu,
                                                  std::optional<LogicalPosition> position) = 0;

  // What a click on item `item_id` does: hands the id to the process-wide
  // menu-event handler. The accelerator walk of the menu stash uses it.
  virtual void activate_item(const std::string& item_id) = 0;
};

}  // namespace velmora::shell::runtime
