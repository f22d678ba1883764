#pragma once
// A web view whose web process ended (it crashed, or was ended for its
// memory) loads its page again, which starts a new web process and a new
// document. Within limits: past them the view is left as WebKit leaves it
// (the last frame, no page), and a line on standard error says so; a reload
// the user asks for still brings it back.

#include <webkit2/webkit2.h>

#include <string>

#include "velmora/shell/gtk/reload_limit.hpp"

namespace velmora::shell::gtk {

class WebProcessRestart {
 public:
  WebProcessRestart(WebKitWebView* view, std::string webview_label);
  ~WebProcessRestart();
  WebProcessRestart(const WebProcessRestart&) = delete;
  WebProcessRestart& operator=(const WebProcessRestart&) = delete;

 private:
  static void on_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self);
  static gboolean on_reload(gpointer self);

  WebKitWebView* view_;  // a reference of its own
  std::string webview_label_;
  ReloadLimit limit_;
  guint pending_reload_ = 0;  // the idle source of a reload not yet made
};

}  // namespace velmora::shell::gtk
