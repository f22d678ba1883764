/*
 * A key-press handler on the web view reloads the page on F5 with no modifier or on Ctrl+R, and
 * passes every other key on.
 */
#include "reload_keys.hpp"

namespace velmora::shell::gtk {
namespace {

bool is_reload_key(const GdkEventKey& key) {
  // Only the default modifiers count, so Num Lock or Caps Lock do not spoil a match.
  const guint modifiers = key.state & gtk_accelerator_get_default_mod_mask();
  if (key.keyval == GDK_KEY_F5) return modifiers == 0;
  return gdk_keyval_to_lower(key.keyval) == GDK_KEY_r && modifiers == GDK_CONTROL_MASK;
}

gboolean on_key_press(GtkWidget* view, GdkEventKey* key, gpointer) {
  if (!is_reload_key(*key)) return FALSE;
  webkit_web_view_reload(WEBKIT_WEB_VIEW(view));
  return TRUE;
}

}  // namespace

void answer_reload_keys(WebKitWebView* view) {
  g_signal_connect(view, "key-press-event", G_CALLBACK(&on_key_press), nullptr);
}

}  // namespace velmora::shell::gtk
