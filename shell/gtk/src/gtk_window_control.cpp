/*
 * Answers window and web view queries for the runtime from GTK state, converting GTK's logical
 * pixels to physical pixels by multiplying by the integer scale factor. GtkWindowControl reads one
 * GtkWindow and falls back to GTK's own size and position while the window has no GdkWindow.
 * GtkWebViewControl places the web view within its window. GtkWindowSystem looks windows and web
 * views up by label through the live_ function it was given, so it always sees the current set.
 */
#include "gtk_window_control.hpp"

#include <algorithm>

#include "gtk_monitors.hpp"
#include "gtk_theme.hpp"

namespace velmora::shell::gtk {
namespace {

// Negative sizes are clamped to zero before scaling, so the unsigned result never wraps; for
// example, 300 by -1 at scale 2 gives 600 by 0.
runtime::PhysicalSize physical_size(int width, int height, int scale) {
  return {static_cast<std::uint32_t>(std::max(width, 0) * scale),
          static_cast<std::uint32_t>(std::max(height, 0) * scale)};
}

// A window that has no GdkWindow reports no state bits.
GdkWindowState window_state(GtkWindow* window) {
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
  return native != nullptr ? gdk_window_get_state(native) : static_cast<GdkWindowState>(0);
}

}  // namespace

int GtkWindowControl::scale() const { return gtk_widget_get_scale_factor(GTK_WIDGET(window_)); }

double GtkWindowControl::scale_factor() const { return static_cast<double>(scale()); }

runtime::PhysicalPosition GtkWindowControl::inner_position() const {
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window_));
  // Without a GdkWindow the client-area origin is unknown, so the outer position is returned.
  if (native == nullptr) return outer_position();
  int x = 0, y = 0;
  // The GdkWindow's origin is the client area, inside any frame the window manager draws.
  gdk_window_get_origin(native, &x, &y);
  return {x * scale(), y * scale()};
}

runtime::PhysicalPosition GtkWindowControl::outer_position() const {
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window_));
  int x = 0, y = 0;
  if (native != nullptr) {
    GdkRectangle frame{};
    // Frame extents include the window manager's decorations, which is what makes this the outer
    // position.
    gdk_window_get_frame_extents(native, &frame);
    x = frame.x;
    y = frame.y;
  } else {
    gtk_window_get_position(window_, &x, &y);
  }
  return {x * scale(), y * scale()};
}

runtime::PhysicalSize GtkWindowControl::inner_size() const {
  int width = 0, height = 0;
  gtk_window_get_size(window_, &width, &height);
  return physical_size(width, height, scale());
}

runtime::PhysicalSize GtkWindowControl::outer_size() const {
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window_));
  // Without a GdkWindow there are no frame extents, so the inner size is returned.
  if (native == nullptr) return inner_size();
  GdkRectangle frame{};
  gdk_window_get_frame_extents(native, &frame);
  return physical_size(frame.width, frame.height, scale());
}

runtime::WindowStates GtkWindowControl::states() const {
  const GdkWindowState state = window_state(window_);
  const bool resizable = gtk_window_get_resizable(window_);
  // Dialogs, utility windows and any other non-normal type hint count as neither minimizable nor
  // maximizable.
  const bool normal = gtk_window_get_type_hint(window_) == GDK_WINDOW_TYPE_HINT_NORMAL;
  return runtime::WindowStates{
      .fullscreen = (state & GDK_WINDOW_STATE_FULLSCREEN) != 0,
      .minimized = (state & GDK_WINDOW_STATE_ICONIFIED) != 0,
      .maximized = gtk_window_is_maximized(window_) != FALSE,
      .focused = gtk_window_is_active(window_) != FALSE,
      .decorated = gtk_window_get_decorated(window_) != FALSE,
      .resizable = resizable,
      // Window managers offer maximizing to resizable windows only, and
      // minimizing to ordinary top-level windows.
      .maximizable = resizable && normal,
      .minimizable = normal,
      .closable = gtk_window_get_deletable(window_) != FALSE,
      .visible = gtk_widget_get_visible(GTK_WIDGET(window_)) != FALSE,
      .enabled = gtk_widget_get_sensitive(GTK_WIDGET(window_)) != FALSE,
      .always_on_top = (state & GDK_WINDOW_STATE_ABOVE) != 0,
  };
}

std::string GtkWindowControl::title() const {
  const char* title = gtk_window_get_title(window_);
  return title != nullptr ? title : "";
}

// Each window reports the application-wide preference, since GTK 3 keeps one light or dark
// preference for the whole application.
std::optional<runtime::Theme> GtkWindowControl::theme() const { return current_theme(); }

std::optional<runtime::MonitorInfo> GtkWindowControl::current_monitor() const {
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window_));
  if (native == nullptr) return std::nullopt;
  GdkMonitor* monitor = gdk_display_get_monitor_at_window(gdk_window_get_display(native), native);
  if (monitor == nullptr) return std::nullopt;
  return monitor_info(monitor);
}

void GtkWindowControl::toggle_maximize() {
  if (gtk_window_is_maximized(window_)) {
    gtk_window_unmaximize(window_);
  } else {
    gtk_window_maximize(window_);
  }
}

runtime::PhysicalPosition GtkWebViewControl::position() const {
  int x = 0, y = 0;
  // The offset is measured from the window's origin; when GTK cannot translate between the two
  // widgets, the origin is returned.
  if (!gtk_widget_translate_coordinates(GTK_WIDGET(view_), GTK_WIDGET(window_), 0, 0, &x, &y)) return {};
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(view_));
  return {x * scale, y * scale};
}

runtime::PhysicalSize GtkWebViewControl::size() const {
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(view_));
  return physical_size(gtk_widget_get_allocated_width(GTK_WIDGET(view_)),
                       gtk_widget_get_allocated_height(GTK_WIDGET(view_)), scale);
}

std::vector<std::string> GtkWindowSystem::window_labels() const {
  std::vector<std::string> labels;
  for (const auto& live : live_()) labels.push_back(live.label);
  return labels;
}

std::vector<runtime::WebViewInfo> GtkWindowSystem::webviews() const {
  std::vector<runtime::WebViewInfo> webviews;
  for (const auto& live : live_()) webviews.push_back({live.webview_label, live.label});
  return webviews;
}

// The returned pointer refers to the window record's control and is valid only while that window
// lives.
runtime::WindowControl* GtkWindowSystem::window(std::string_view label) {
  for (const auto& live : live_())
    if (live.label == label) return &live.window;
  return nullptr;
}

runtime::WebViewControl* GtkWindowSystem::webview(std::string_view label) {
  for (const auto& live : live_())
    if (live.webview_label == label) return &live.webview;
  return nullptr;
}

std::vector<runtime::MonitorInfo> GtkWindowSystem::monitors() const { return all_monitors(); }

std::optional<runtime::MonitorInfo> GtkWindowSystem::primary_monitor() const { return primary_monitor_info(); }

// Returns nothing when there is no display, pointer or screen. The logical point is scaled by the
// monitor under it, and the scale falls back to 1 when no monitor is found there.
std::optional<runtime::PhysicalPosition> GtkWindowSystem::cursor_position() const {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return std::nullopt;
  GdkSeat* seat = gdk_display_get_default_seat(display);
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) return std::nullopt;
  GdkScreen* screen = nullptr;
  int x = 0, y = 0;
  gdk_device_get_position(pointer, &screen, &x, &y);
  if (screen == nullptr) return std::nullopt;
  GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, x, y);
  const int scale = monitor != nullptr ? gdk_monitor_get_scale_factor(monitor) : 1;
  return runtime::PhysicalPosition{x * scale, y * scale};
}

}  // namespace velmora::shell::gtk
