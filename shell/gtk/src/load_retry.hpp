#pragma once
// A page whose load failed because the network or its server could not be
// reached loads again once the network comes back, and every few seconds
// until it loads: a front end that is down when the window opens is shown
// once it is up, without a restart.

#include <gio/gio.h>
#include <webkit2/webkit2.h>

namespace velmora::shell::gtk {

class LoadRetry {
 public:
  explicit LoadRetry(WebKitWebView* view);
  ~LoadRetry();
  LoadRetry(const LoadRetry&) = delete;
  LoadRetry& operator=(const LoadRetry&) = delete;

 private:
  static gboolean on_load_failed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri, GError* error, gpointer self);
  static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static void on_network_changed(GNetworkMonitor* monitor, gboolean available, gpointer self);
  static gboolean on_interval(gpointer self);

  void arm();
  void disarm();
  void retry();

  WebKitWebView* view_;  // a reference of its own
  GNetworkMonitor* network_ = nullptr;
  gulong network_handler_ = 0;
  guint interval_ = 0;  // the timer's source while a retry is armed
  bool error_page_next_ = false;
};

}  // namespace velmora::shell::gtk
