#include "content_size_limits.hpp"

namespace velmora::shell::gtk {
namespace {

// GTK 3 has no maximum size of a widget, only of a whole window: the
// content's maximum plus what surrounds it, measured anew whenever the
// window is laid out, since a shadow comes and goes with maximizing.
struct MaximumHint {
  GtkWidget* content;
  runtime::LogicalSize maximum;
  int around_width = -1, around_height = -1;  // the last given
  guint pending = 0;                          // the idle source of a new hint
};

gboolean give_hint(gpointer data) {
  auto* hint = static_cast<MaximumHint*>(data);
  hint->pending = 0;
  GtkWidget* window = gtk_widget_get_toplevel(hint->content);
  if (!GTK_IS_WINDOW(window)) return G_SOURCE_REMOVE;
  GdkGeometry geometry{};
  geometry.max_width = static_cast<int>(hint->maximum.width) + hint->around_width;
  geometry.max_height = static_cast<int>(hint->maximum.height) + hint->around_height;
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &geometry, GDK_HINT_MAX_SIZE);
  return G_SOURCE_REMOVE;
}

// Not during the layout that measured it: a new hint lays the window out again.
void on_window_allocated(GtkWidget* window, GdkRectangle*, gpointer data) {
  auto* hint = static_cast<MaximumHint*>(data);
  const int width = gtk_widget_get_allocated_width(window) - gtk_widget_get_allocated_width(hint->content);
  const int height = gtk_widget_get_allocated_height(window) - gtk_widget_get_allocated_height(hint->content);
  if (width == hint->around_width && height == hint->around_height) return;
  hint->around_width = width;
  hint->around_height = height;
  if (hint->pending == 0) hint->pending = g_idle_add(&give_hint, hint);
}

void drop_hint(gpointer data) {
  auto* hint = static_cast<MaximumHint*>(data);
  if (hint->pending != 0) g_source_remove(hint->pending);
  delete hint;
}

}  // namespace

void limit_content_size(GtkWindow* window, GtkWidget* content, const runtime::WindowSpec& spec) {
  // The window's own minimum is then its content's plus whatever it draws
  // around it, which GTK gives the window manager or compositor.
  if (spec.min_inner_size)
    gtk_widget_set_size_request(content, static_cast<int>(spec.min_inner_size->width),
                                static_cast<int>(spec.min_inner_size->height));
  if (spec.max_inner_size) {
    auto* hint = new MaximumHint{content, *spec.max_inner_size};
    g_signal_connect_data(
        window, "size-allocate", G_CALLBACK(&on_window_allocated), hint,
        [](gpointer data, GClosure*) { drop_hint(data); }, G_CONNECT_AFTER);
  }
}

}  // namespace velmora::shell::gtk
