/*
 * Reads the light or dark preference from GTK's default settings and watches the two settings it
 * depends on, calling back only when the computed theme actually changes.
 */
#include "gtk_theme.hpp"

#include <gtk/gtk.h>

#include <string_view>

namespace velmora::shell::gtk {
namespace {

// Passes the GObject notify signal on to the watcher given as data.
void on_settings_changed(GObject*, GParamSpec*, gpointer data) { static_cast<ThemeWatcher*>(data)->settings_changed(); }

}  // namespace

std::optional<runtime::Theme> current_theme() {
  GtkSettings* settings = gtk_settings_get_default();
  if (settings == nullptr) return std::nullopt;
  gboolean prefer_dark = FALSE;
  gchar* name = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &name, nullptr);
  // A dark variant is named "<theme>-dark" or "<theme>:dark".
  const std::string_view theme_name = name != nullptr ? name : "";
  // The suffix counts in either case, so a name ending in -Dark or :Dark is dark too, and the
  // application's dark preference overrides a light name.
  const bool dark_name = theme_name.ends_with("-dark") || theme_name.ends_with(":dark") ||
                         theme_name.ends_with("-Dark") || theme_name.ends_with(":Dark");
  // g_object_get returns its own copy of the string, which is freed here.
  g_free(name);
  return prefer_dark || dark_name ? runtime::Theme::Dark : runtime::Theme::Light;
}

ThemeWatcher::ThemeWatcher(std::function<void(runtime::Theme)> changed)
    : changed_(std::move(changed)), last_(current_theme()) {
  GtkSettings* settings = gtk_settings_get_default();
  if (settings == nullptr) return;
  settings_ = settings;
  handlers_[0] =
      g_signal_connect(settings, "notify::gtk-application-prefer-dark-theme", G_CALLBACK(&on_settings_changed), this);
  handlers_[1] = g_signal_connect(settings, "notify::gtk-theme-name", G_CALLBACK(&on_settings_changed), this);
}

ThemeWatcher::~ThemeWatcher() {
  if (settings_ == nullptr) return;
  for (unsigned long handler : handlers_) g_signal_handler_disconnect(settings_, handler);
}

void ThemeWatcher::settings_changed() {
  const std::optional<runtime::Theme> now = current_theme();
  // Both settings can notify for a single switch; comparing against last_ keeps the callback to
  // one call per actual change.
  if (!now || now == last_) return;
  last_ = now;
  changed_(*now);
}

}  // namespace velmora::shell::gtk
