/*
 * Reads each GDK monitor's geometry and work area, scales both into physical pixels by the
 * monitor's integer scale factor, and names the monitor by its model or by its one-based position.
 * all_monitors lists every monitor of the default display. primary_monitor_info falls back to the
 * first monitor. Both give nothing when there is no default display.
 */
#include "gtk_monitors.hpp"

#include <string>

#include <fmt/format.h>

namespace velmora::shell::gtk {
namespace {

runtime::PhysicalRect physical(const GdkRectangle& rect, int scale) {
  // A logical rect of 1920 by 1080 at (1920, 0) with scale 2 becomes 3840 by 2160 at (3840, 0).
  return runtime::PhysicalRect{
      .position = {rect.x * scale, rect.y * scale},
      .size = {static_cast<std::uint32_t>(rect.width * scale), static_cast<std::uint32_t>(rect.height * scale)},
  };
}

// The model is what a person recognizes; the index keeps two nameless
// monitors apart.
std::string monitor_name(GdkMonitor* monitor) {
  GdkDisplay* display = gdk_monitor_get_display(monitor);
  int index = 0;
  // Finds the monitor's position among the display's monitors; if it is not found, the index stays
  // 0.
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i)
    if (gdk_display_get_monitor(display, i) == monitor) index = i;
  const char* model = gdk_monitor_get_model(monitor);
  if (model != nullptr && *model != '\0') return model;
  // A nameless monitor in second place, at index 1, is named "monitor 2".
  return fmt::format("monitor {}", index + 1);
}

}  // namespace

runtime::MonitorInfo monitor_info(GdkMonitor* monitor) {
  // GDK's factor is an integer, so the reported scale factor is always a whole number such as 1.0
  // or 2.0.
  const int scale = gdk_monitor_get_scale_factor(monitor);
  GdkRectangle bounds{};
  GdkRectangle work_area{};
  gdk_monitor_get_geometry(monitor, &bounds);
  gdk_monitor_get_workarea(monitor, &work_area);
  return runtime::MonitorInfo{
      .name = monitor_name(monitor),
      .bounds = physical(bounds, scale),
      .work_area = physical(work_area, scale),
      .scale_factor = static_cast<double>(scale),
  };
}

std::vector<runtime::MonitorInfo> all_monitors() {
  std::vector<runtime::MonitorInfo> monitors;
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return monitors;
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i)
    monitors.push_back(monitor_info(gdk_display_get_monitor(display, i)));
  return monitors;
}

std::optional<runtime::MonitorInfo> primary_monitor_info() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return std::nullopt;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  // The fallback applies only when the display has at least one monitor; with none, nothing is
  // returned.
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return std::nullopt;
  return monitor_info(monitor);
}

}  // namespace velmora::shell::gtk
