#pragma once
// A window's size limits held by its content (the web view), not by the
// whole window: a title bar and shadow that the toolkit draws itself are
// added on top, so the content is never smaller than the minimum nor larger
// than the maximum on any desktop.

#include <gtk/gtk.h>

#include "velmora/shell/runtime/runtime_window_spec.hpp"

namespace velmora::shell::gtk {

// `content` is inside `window` already.
void limit_content_size(GtkWindow* window, GtkWidget* content, const runtime::WindowSpec& spec);

}  // namespace velmora::shell::gtk
