#pragma once
// The web view's reload keys, F5 and Ctrl+R: a way back from a page that
// failed to load or lost its web process. No other key of a browser's.

#include <webkit2/webkit2.h>

namespace velmora::shell::gtk {

// Taken before the page sees them, so that they work while it has no web
// process; a menu accelerator of the window still comes first.
void answer_reload_keys(WebKitWebView* view);

}  // namespace velmora::shell::gtk
