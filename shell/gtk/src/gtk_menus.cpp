/*
 * Builds GTK menu widgets from runtime menu descriptions and routes their activations. Each item
 * that is neither a separator nor a submenu gets a heap ItemActivation, freed with its activate
 * handler. An activation runs through the GtkMenus guard and either performs a predefined action
 * in the item's window or reports the item's id. Each window stores its menu bar under a data key
 * so that a new bar replaces the old one. Windows given a menu of their own are kept in own_menus_
 * and skipped when the application menu changes. Popups are attached to the window and opened with
 * a synthesized pointer press.
 */
#include "gtk_menus.hpp"

#include <algorithm>

#include "velmora/shell/gtk/menu_event_handler.hpp"

namespace velmora::shell::gtk {
namespace {

// Key under which a window stores its current menu bar, so the next show_bar can find the bar and
// destroy it.
constexpr const char* menu_bar_key = "casement-menu-bar";

// What an item's activation needs; freed with the item's signal handler.
struct ItemActivation {
  GtkMenus* menus = nullptr;
  std::string window_label;
  bool predefined = false;
  std::string id;
  runtime::PredefinedMenuAction action = runtime::PredefinedMenuAction::Separator;
  std::string application_name;
};

void on_item_activate(GtkMenuItem*, gpointer data) {
  const auto* activation = static_cast<const ItemActivation*>(data);
  // The activation is captured by pointer; it stays valid because it is freed only when the item's
  // handler is disconnected.
  activation->menus->guard([activation] {
    if (activation->predefined) {
      activation->menus->run_action(activation->action, activation->window_label, activation->application_name);
    } else {
      notify_menu_item_activated(activation->id);
    }
  });
}

void free_activation(gpointer data, GClosure*) { delete static_cast<ItemActivation*>(data); }

// Each runtime modifier bit maps to one GDK mask, Alt to MOD1; shift with control gives
// GDK_SHIFT_MASK | GDK_CONTROL_MASK.
GdkModifierType gdk_modifiers_of(std::uint32_t modifiers) {
  int out = 0;
  if (modifiers & runtime::key_modifier_shift) out |= GDK_SHIFT_MASK;
  if (modifiers & runtime::key_modifier_control) out |= GDK_CONTROL_MASK;
  if (modifiers & runtime::key_modifier_alt) out |= GDK_MOD1_MASK;
  if (modifiers & runtime::key_modifier_super) out |= GDK_SUPER_MASK;
  return static_cast<GdkModifierType>(out);
}

GtkWidget* icon_image(const runtime::RgbaImage& icon) {
  // An icon whose byte count is not width times height times four gets no image, and the item
  // shows only its label; a 16 by 16 icon needs 1024 bytes.
  if (icon.width == 0 || icon.height == 0 || icon.rgba.size() != std::size_t{icon.width} * icon.height * 4)
    return nullptr;
  GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  // The pixels are read as 8-bit RGB with alpha and unpadded rows, the stride being width times
  // four bytes.
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                                static_cast<int>(icon.height), static_cast<int>(icon.width * 4));
  g_bytes_unref(bytes);
  // Menu icons are 16 pixels tall, whatever the page handed in.
  if (icon.width != 16 || icon.height != 16) {
    GdkPixbuf* scaled = gdk_pixbuf_scale_simple(pixbuf, 16, 16, GDK_INTERP_BILINEAR);
    g_object_unref(pixbuf);
    pixbuf = scaled;
  }
  GtkWidget* image = gtk_image_new_from_pixbuf(pixbuf);
  g_object_unref(pixbuf);
  return image;
}

struct BuildContext {
  GtkMenus* menus;
  std::string window_label;
};

void fill_shell(GtkMenuShell* shell, const std::vector<runtime::NativeMenuItem>& items, const BuildContext& context);

GtkWidget* build_item(const runtime::NativeMenuItem& item, const BuildContext& context) {
  using Kind = runtime::NativeMenuItem::Kind;
  // A predefined Separator becomes a plain separator item, with no label and no handler.
  if (item.kind == Kind::Predefined && item.action == runtime::PredefinedMenuAction::Separator)
    return gtk_separator_menu_item_new();

  GtkWidget* widget = nullptr;
  // The accel label only displays an accelerator; no key binding is installed here.
  GtkWidget* label = gtk_accel_label_new(item.text.c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  if (item.kind == Kind::Check) {
    widget = gtk_check_menu_item_new();
    // Set before the handler is connected: setting the state activates the item.
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), item.checked);
  } else {
    widget = gtk_menu_item_new();
  }
  // A box is built only for an icon that icon_image accepts; a rejected icon falls back to the
  // plain label.
  if (GtkWidget* image = item.icon ? icon_image(*item.icon) : nullptr) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_box_pack_start(GTK_BOX(box), image, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(widget), box);
  } else {
    gtk_container_add(GTK_CONTAINER(widget), label);
  }
  gtk_accel_label_set_accel_widget(GTK_ACCEL_LABEL(label), widget);
  if (item.accelerator)
    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), item.accelerator->keysym,
                              gdk_modifiers_of(item.accelerator->modifiers));
  gtk_widget_set_sensitive(widget, item.enabled);

  // Submenu items get no activate handler; their children are built recursively with the same
  // window context.
  if (item.kind == Kind::Submenu) {
    GtkWidget* submenu = gtk_menu_new();
    fill_shell(GTK_MENU_SHELL(submenu), item.items, context);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), submenu);
    return widget;
  }
  // The activation copies every value it needs, so the menu description can go away once building
  // is over.
  auto* activation = new ItemActivation{.menus = context.menus,
                                        .window_label = context.window_label,
                                        .predefined = item.kind == Kind::Predefined,
                                        .id = item.id,
                                        .action = item.action,
                                        .application_name = item.application_name};
  // free_activation deletes the activation when the handler is disconnected, which happens when
  // the item widget is destroyed.
  g_signal_connect_data(widget, "activate", G_CALLBACK(&on_item_activate), activation, &free_activation,
                        static_cast<GConnectFlags>(0));
  return widget;
}

void fill_shell(GtkMenuShell* shell, const std::vector<runtime::NativeMenuItem>& items, const BuildContext& context) {
  for (const auto& item : items) gtk_menu_shell_append(shell, build_item(item, context));
}

// Clears popup_ when its menu is destroyed, whether by GTK or by the next popup, so popup_ is not
// left pointing at a destroyed widget.
void on_popup_destroyed(GtkWidget*, gpointer slot) { *static_cast<GtkWidget**>(slot) = nullptr; }

// A popup asked for by the page has no press of its own to open it; GTK
// takes the device for its grab, and the pointer's place, from this one.
GdkEvent* pointer_press_in(GdkWindow* window) {
  // A window that has no GdkWindow, or a seat without a pointer, gives no trigger, and the popup
  // is then opened with a null event.
  if (window == nullptr) return nullptr;
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window)));
  if (pointer == nullptr) return nullptr;
  GdkEvent* press = gdk_event_new(GDK_BUTTON_PRESS);
  // The event holds its own reference to the window, which is dropped when the event is freed.
  press->button.window = GDK_WINDOW(g_object_ref(window));
  press->button.time = GDK_CURRENT_TIME;
  press->button.button = 1;
  double x = 0, y = 0;
  gdk_window_get_device_position_double(window, pointer, &x, &y, nullptr);
  press->button.x = x;
  press->button.y = y;
  gdk_event_set_device(press, pointer);
  return press;
}

runtime::RuntimeError no_window(std::string_view label) {
  return runtime::RuntimeError{std::string("no window labelled `") + std::string(label) + "`"};
}

}  // namespace

GtkMenus::GtkMenus(MenuHosts hosts, std::function<void()> quit, LoopFailure& failure)
    : hosts_(std::move(hosts)), quit_(std::move(quit)), failure_(&failure) {}

void GtkMenus::show_bar(const MenuHost& host, const std::string& window_label, const runtime::NativeMenu& menu) {
  // Whatever bar was shown before, from the window's own menu or from the application menu, is
  // destroyed, so only one bar remains.
  if (auto* before = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(host.window), menu_bar_key)))
    gtk_widget_destroy(before);
  GtkWidget* bar = gtk_menu_bar_new();
  fill_shell(GTK_MENU_SHELL(bar), menu.items, BuildContext{this, window_label});
  gtk_box_pack_start(host.column, bar, FALSE, FALSE, 0);
  // Moving the bar to position 0 puts it above the web view in the column.
  gtk_box_reorder_child(host.column, bar, 0);
  gtk_widget_show_all(bar);
  g_object_set_data(G_OBJECT(host.window), menu_bar_key, bar);
}

std::expected<void, runtime::RuntimeError> GtkMenus::set_window_menu(std::string_view window_label,
                                                                     const runtime::NativeMenu& menu) {
  auto host = hosts_.find(window_label);
  if (!host) return std::unexpected(no_window(window_label));
  // Recorded before the bar is shown, so later application menu changes leave this window's bar
  // alone.
  own_menus_.emplace(window_label);
  show_bar(*host, std::string(window_label), menu);
  return {};
}

void GtkMenus::set_application_menu(const runtime::NativeMenu& menu) {
  // Kept so that windows created later get the bar through window_created.
  application_menu_ = menu;
  for (const auto& label : hosts_.labels()) {
    if (own_menus_.contains(label)) continue;
    // A label that no longer finds a host is passed over.
    if (auto host = hosts_.find(label)) show_bar(*host, label, menu);
  }
}

void GtkMenus::window_created(std::string_view window_label) {
  // A label used again names a new window, which has no menu of its own yet.
  if (auto own = own_menus_.find(window_label); own != own_menus_.end()) own_menus_.erase(own);
  if (!application_menu_) return;
  if (auto host = hosts_.find(window_label)) show_bar(*host, std::string(window_label), *application_menu_);
}

std::expected<void, runtime::RuntimeError> GtkMenus::popup(std::string_view window_label,
                                                           const runtime::NativeMenu& menu,
                                                           std::optional<runtime::LogicalPosition> position) {
  auto host = hosts_.find(window_label);
  if (!host) return std::unexpected(no_window(window_label));
  // Only one popup exists at a time; destroying the old one also clears popup_ through its destroy
  // handler.
  if (popup_ != nullptr) gtk_widget_destroy(popup_);
  GtkWidget* shown = gtk_menu_new();
  fill_shell(GTK_MENU_SHELL(shown), menu.items, BuildContext{this, std::string(window_label)});
  gtk_menu_attach_to_widget(GTK_MENU(shown), GTK_WIDGET(host->window), nullptr);
  g_signal_connect(shown, "destroy", G_CALLBACK(&on_popup_destroyed), &popup_);
  popup_ = shown;
  gtk_widget_show_all(shown);
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(host->window));
  GdkEvent* trigger = pointer_press_in(window);
  // The position is in web view coordinates and is translated into the window's; with the web view
  // 24 pixels below a menu bar, (10, 5) becomes (10, 29).
  if (position) {
    int x = position->x, y = position->y;
    gtk_widget_translate_coordinates(GTK_WIDGET(host->web_view), GTK_WIDGET(host->window), position->x, position->y, &x,
                                     &y);
    const GdkRectangle at{x, y, 1, 1};
    gtk_menu_popup_at_rect(GTK_MENU(shown), window, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
  } else {
    gtk_menu_popup_at_pointer(GTK_MENU(shown), trigger);
  }
  // The trigger is freed once the popup calls return, which also drops its reference to the
  // window.
  if (trigger != nullptr) gdk_event_free(trigger);
  return {};
}

void GtkMenus::activate_item(const std::string& item_id) { notify_menu_item_activated(item_id); }

void GtkMenus::run_action(runtime::PredefinedMenuAction action, const std::string& window_label,
                          const std::string& application_name) {
  // Quit needs no window, so it runs even when the label names no live window.
  if (action == runtime::PredefinedMenuAction::Quit) {
    if (quit_) quit_();
    return;
  }
  auto host = hosts_.find(window_label);
  // Every other action works on a window, so a label with no live window does nothing.
  if (!host) return;
  // Editing commands go to the web view; Copy, for example, runs WebKit's copy command on the
  // page's selection.
  const auto edit = [&](const char* command) { webkit_web_view_execute_editing_command(host->web_view, command); };
  switch (action) {
    case runtime::PredefinedMenuAction::Copy: edit(WEBKIT_EDITING_COMMAND_COPY); break;
    case runtime::PredefinedMenuAction::Cut: edit(WEBKIT_EDITING_COMMAND_CUT); break;
    case runtime::PredefinedMenuAction::Paste: edit(WEBKIT_EDITING_COMMAND_PASTE); break;
    case runtime::PredefinedMenuAction::SelectAll: edit(WEBKIT_EDITING_COMMAND_SELECT_ALL); break;
    case runtime::PredefinedMenuAction::Undo: edit(WEBKIT_EDITING_COMMAND_UNDO); break;
    case runtime::PredefinedMenuAction::Redo: edit(WEBKIT_EDITING_COMMAND_REDO); break;
    case runtime::PredefinedMenuAction::Minimize: gtk_window_iconify(host->window); break;
    // Maximize toggles: a maximized window is restored, and any other window is maximized.
    case runtime::PredefinedMenuAction::Maximize:
      if (gtk_window_is_maximized(host->window))
        gtk_window_unmaximize(host->window);
      else
        gtk_window_maximize(host->window);
      break;
    case runtime::PredefinedMenuAction::CloseWindow: gtk_window_close(host->window); break;
    case runtime::PredefinedMenuAction::About:
      // The dialog is transient for the item's window and shows only the program name.
      gtk_show_about_dialog(host->window, "program-name", application_name.c_str(), nullptr);
      break;
    // Listed so the switch covers every value; Quit has already returned above.
    case runtime::PredefinedMenuAction::Separator:
    case runtime::PredefinedMenuAction::Quit: break;
  }
}

}  // namespace velmora::shell::gtk
