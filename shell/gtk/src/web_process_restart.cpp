/*
 * When a web view's web process ends other than through the API, a reload is made from an idle
 * callback, at most three within any sixty seconds as ReloadLimit counts them; past that a line
 * goes to standard error and the page stays down. The destructor removes a pending reload and
 * disconnects the handler before it drops its reference to the view.
 */
#include "web_process_restart.hpp"

#include <fmt/format.h>

#include <chrono>

#include "velmora/platform/standard_error.hpp"

namespace velmora::shell::gtk {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t reloads_allowed = 3;
constexpr auto reload_window = 60s;

}  // namespace

WebProcessRestart::WebProcessRestart(WebKitWebView* view, std::string webview_label)
    : view_(WEBKIT_WEB_VIEW(g_object_ref(view))),
      webview_label_(std::move(webview_label)),
      limit_(reloads_allowed, reload_window) {
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&WebProcessRestart::on_terminated), this);
}

WebProcessRestart::~WebProcessRestart() {
  if (pending_reload_ != 0) g_source_remove(pending_reload_);
  g_signal_handlers_disconnect_by_data(view_, this);
  g_object_unref(view_);
}

void WebProcessRestart::on_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* self = static_cast<WebProcessRestart*>(data);
  // Ended on purpose through the API: whoever ended it decides what follows.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || self->pending_reload_ != 0) return;
  if (!self->limit_.take(ReloadLimit::Clock::now())) {
    platform::write_standard_error_line(
        fmt::format("the web process of web view `{}` ended {} times within {} seconds: the page stays down until "
                    "it is reloaded (F5)",
                    self->webview_label_, reloads_allowed + 1, reload_window.count()));
    return;
  }
  // Once WebKit has finished with the ended process, not inside its report.
  self->pending_reload_ = g_idle_add(&WebProcessRestart::on_reload, self);
}

gboolean WebProcessRestart::on_reload(gpointer data) {
  auto* self = static_cast<WebProcessRestart*>(data);
  self->pending_reload_ = 0;
  webkit_web_view_reload(self->view_);
  return G_SOURCE_REMOVE;
}

}  // namespace velmora::shell::gtk
