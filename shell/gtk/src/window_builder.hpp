#pragma once
// A toplevel GTK window set up from a window spec, not yet shown.

#include <gtk/gtk.h>

#include "velmora/shell/runtime/runtime_window_spec.hpp"

namespace velmora::shell::gtk {

GtkWindow* build_window(const runtime::WindowSpec& spec);

// Shows the window as its WindowSpec asks (visible, focused, maximized, full screen).
void show_window(GtkWindow* window, const runtime::WindowSpec& spec);

}  // namespace velmora::shell::gtk
