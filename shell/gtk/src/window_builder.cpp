/*
 * build_window sets a toplevel up from the spec without showing it; show_window later maximizes or
 * fullscreens it as asked and then shows it, or shows only its child.
 */
#include "window_builder.hpp"

namespace velmora::shell::gtk {
namespace {

void set_icon(GtkWindow* window, const runtime::RgbaImage& icon) {
  // The icon is used only when its bytes are exactly width × height × 4, for example 1024 for
  // 16×16; otherwise the window keeps its icon.
  if (icon.width == 0 || icon.height == 0 || icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4)
    return;
  GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  // RGBA with alpha, 8 bits per channel, rows width × 4 bytes apart; the pixbuf keeps its own
  // reference to the bytes.
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                                static_cast<int>(icon.height), static_cast<int>(icon.width * 4));
  g_bytes_unref(bytes);
  gtk_window_set_icon(window, pixbuf);
  g_object_unref(pixbuf);
}

}  // namespace

GtkWindow* build_window(const runtime::WindowSpec& spec) {
  auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window, spec.title.c_str());
  gtk_window_set_default_size(window, static_cast<int>(spec.inner_size.width),
                              static_cast<int>(spec.inner_size.height));
  gtk_window_set_resizable(window, spec.resizable);
  gtk_window_set_decorated(window, spec.decorations);
  gtk_window_set_keep_above(window, spec.always_on_top);
  if (spec.icon) set_icon(window, *spec.icon);
  if (spec.position) {
    // An explicit position wins over centered.
    gtk_window_move(window, spec.position->x, spec.position->y);
  } else if (spec.centered) {
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  }
  if (spec.theme) {
    // GTK 3 has no per-window theme; the preference is the application's.
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
                 *spec.theme == runtime::Theme::Dark ? TRUE : FALSE, nullptr);
  }
  return window;
}

void show_window(GtkWindow* window, const runtime::WindowSpec& spec) {
  if (spec.maximized) gtk_window_maximize(window);
  if (spec.fullscreen) gtk_window_fullscreen(window);
  if (!spec.visible) {
    // A hidden window still has its child shown, so a later show of the window shows the child
    // too.
    gtk_widget_show_all(gtk_bin_get_child(GTK_BIN(window)));
    return;
  }
  gtk_window_set_focus_on_map(window, spec.focused);
  gtk_widget_show_all(GTK_WIDGET(window));
  if (spec.focused) gtk_window_present(window);
}

}  // namespace velmora::shell::gtk
