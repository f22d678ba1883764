#pragma once
// The display's monitors in physical pixels: GDK reports them in logical
// pixels, scaled by each monitor's own factor.

#include <gtk/gtk.h>

#include <optional>
#include <vector>

#include "velmora/shell/runtime/runtime_windows.hpp"

namespace velmora::shell::gtk {

runtime::MonitorInfo monitor_info(GdkMonitor* monitor);
std::vector<runtime::MonitorInfo> all_monitors();
// The primary monitor; the first one where the display names none (a
// virtual display often does not).
std::optional<runtime::MonitorInfo> primary_monitor_info();

}  // namespace velmora::shell::gtk
