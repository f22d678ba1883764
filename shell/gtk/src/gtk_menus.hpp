#pragma once
// Native menus on GTK 3: a window's GtkMenuBar at the top of its content
// column, above the web view, and GtkMenu popups. Items are built afresh
// from the description each time a menu is shown.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "loop_failure.hpp"
#include "velmora/shell/runtime/runtime_menus.hpp"

namespace velmora::shell::gtk {

// What a menu needs of a window: the window, the vertical box that holds
// its web view, and the web view for the editing items.
struct MenuHost {
  GtkWindow* window = nullptr;
  GtkBox* column = nullptr;
  WebKitWebView* web_view = nullptr;
};

struct MenuHosts {
  std::function<std::optional<MenuHost>(std::string_view window_label)> find;
  std::function<std::vector<std::string>()> labels;  // every live window
};

class GtkMenus final : public runtime::RuntimeMenus {
 public:
  // `quit` ends the loop, for the Quit item; an item's activation runs
  // through the loop's `failure` guard, like every toolkit callback.
  GtkMenus(MenuHosts hosts, std::function<void()> quit, LoopFailure& failure);

  std::expected<void, runtime::RuntimeError> set_window_menu(std::string_view window_label,
                                                             const runtime::NativeMenu& menu) override;
  void set_application_menu(const runtime::NativeMenu& menu) override;
  std::expected<void, runtime::RuntimeError> popup(std::string_view window_label, const runtime::NativeMenu& menu,
                                                   std::optional<runtime::LogicalPosition> position) override;
  void activate_item(const std::string& item_id) override;

  // A new window shows the application menu, if there is one.
  void window_created(std::string_view window_label);

  // Runs a predefined item's work in the window.
  void run_action(runtime::PredefinedMenuAction action, const std::string& window_label,
                  const std::string& application_name);

  // Runs an activation's body unless the loop has failed already.
  template <class Body>
  void guard(Body&& body) {
    if (!failure_->failed()) failure_->guard(std::forward<Body>(body));
  }

 private:
  void show_bar(const MenuHost& host, const std::string& window_label, const runtime::NativeMenu& menu);

  MenuHosts hosts_;
  std::function<void()> quit_;
  std::optional<runtime::NativeMenu> application_menu_;
  std::set<std::string, std::less<>> own_menus_;  // windows with a menu of their own
  GtkWidget* popup_ = nullptr;                    // the last popup, until the next one
  LoopFailure* failure_;
};

}  // namespace velmora::shell::gtk
