#include "load_retry.hpp"

#include <utility>

namespace velmora::shell::gtk {
namespace {

constexpr guint retry_seconds = 5;

// The failures a later attempt may not meet: no route, no answer, no such
// host yet. A refused certificate, a cancelled load or a page's own error
// are no reason to try again.
bool unreachable(const GError* error) {
  if (error->domain == G_RESOLVER_ERROR) return error->code != G_RESOLVER_ERROR_INTERNAL;
  if (error->domain == WEBKIT_NETWORK_ERROR) return error->code == WEBKIT_NETWORK_ERROR_TRANSPORT;
  if (error->domain != G_IO_ERROR) return false;
  switch (error->code) {
    case G_IO_ERROR_CONNECTION_REFUSED:
    case G_IO_ERROR_CONNECTION_CLOSED:
    case G_IO_ERROR_HOST_UNREACHABLE:
    case G_IO_ERROR_NETWORK_UNREACHABLE:
    case G_IO_ERROR_NOT_CONNECTED:
    case G_IO_ERROR_TIMED_OUT: return true;
    default: return false;
  }
}

}  // namespace

LoadRetry::LoadRetry(WebKitWebView* view) : view_(WEBKIT_WEB_VIEW(g_object_ref(view))) {
  g_signal_connect(view_, "load-failed", G_CALLBACK(&LoadRetry::on_load_failed), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(&LoadRetry::on_load_changed), this);
}

LoadRetry::~LoadRetry() {
  disarm();
  g_signal_handlers_disconnect_by_data(view_, this);
  g_object_unref(view_);
}

gboolean LoadRetry::on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data) {
  auto* self = static_cast<LoadRetry*>(data);
  if (unreachable(error)) {
    self->arm();
  } else {
    self->disarm();
  }
  return FALSE;  // WebKit's own error page still shows what failed
}

// The load of WebKit's error page follows the failure; any other load
// started since (a reload, a navigation) makes the retry moot.
void LoadRetry::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* self = static_cast<LoadRetry*>(data);
  if (event != WEBKIT_LOAD_STARTED) return;
  if (self->error_page_next_) {
    self->error_page_next_ = false;
  } else {
    self->disarm();
  }
}

void LoadRetry::on_network_changed(GNetworkMonitor*, gboolean available, gpointer data) {
  if (available) static_cast<LoadRetry*>(data)->retry();
}

gboolean LoadRetry::on_interval(gpointer data) {
  auto* self = static_cast<LoadRetry*>(data);
  self->interval_ = 0;
  self->retry();
  return G_SOURCE_REMOVE;
}

void LoadRetry::arm() {
  disarm();
  error_page_next_ = true;
  interval_ = g_timeout_add_seconds(retry_seconds, &LoadRetry::on_interval, this);
  network_ = G_NETWORK_MONITOR(g_object_ref(g_network_monitor_get_default()));
  network_handler_ = g_signal_connect(network_, "network-changed", G_CALLBACK(&LoadRetry::on_network_changed), this);
}

void LoadRetry::disarm() {
  error_page_next_ = false;
  if (interval_ != 0) g_source_remove(std::exchange(interval_, 0));
  if (network_ != nullptr) {
    g_signal_handler_disconnect(network_, std::exchange(network_handler_, 0));
    g_object_unref(std::exchange(network_, nullptr));
  }
}

void LoadRetry::retry() {
  disarm();
  webkit_web_view_reload(view_);
}

}  // namespace velmora::shell::gtk
