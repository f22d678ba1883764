#pragma once
// Every way back a web view has from a page that is down: a new web process
// when its own ended, another load when the front end could not be reached,
// and the reload keys.

#include <webkit2/webkit2.h>

#include <string>

#include "load_retry.hpp"
#include "reload_keys.hpp"
#include "web_process_restart.hpp"

namespace velmora::shell::gtk {

struct WebViewRecovery {
  WebViewRecovery(WebKitWebView* view, std::string webview_label)
      : restart(view, std::move(webview_label)), retry(view) {
    answer_reload_keys(view);
  }

  WebProcessRestart restart;
  LoadRetry retry;
};

}  // namespace velmora::shell::gtk
