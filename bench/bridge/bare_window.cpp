// A bare web-view window to hold the shell against: one GTK window of the
// shell's size, one web view with browsing data in the same kind of folder,
// and the echoing scheme and message handler. `bridge_bare <page address>`.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>

#include "echo_bridge.hpp"

namespace {

std::string data_folder() {
  const char* data = g_getenv("XDG_DATA_HOME");
  std::string base = data != nullptr && *data == '/' ? data : std::string(g_get_home_dir()) + "/.local/share";
  return base + "/bridge-bare";
}

WebKitWebContext* build_context() {
  const std::string folder = data_folder();
  const std::string data = folder + "/data";
  const std::string cache = folder + "/cache";
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new("base-data-directory", data.c_str(),
                                                                      "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  // As the shell's own scheme: secure, and open to CORS from the page's origin.
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, bridge_bench::echo_scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, bridge_bench::echo_scheme);
  bridge_bench::register_echo_scheme(context);
  return context;
}

WebKitWebView* build_view(WebKitWebContext* context) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  bridge_bench::register_echo_messages(content);
  auto* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
  g_object_unref(content);
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_javascript(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, FALSE);
  return view;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: bridge_bare <page address>\n", stderr);
    return 2;
  }
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fputs("bridge_bare: no display\n", stderr);
    return 1;
  }
  WebKitWebContext* context = build_context();
  WebKitWebView* view = build_view(context);

  auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window, "bridge bare");
  gtk_window_set_default_size(window, 1200, 800);
  // Beside the shell's window, which opens at the top left of the bench's
  // wide screen: a window fully hidden under another counts as not visible.
  gtk_window_move(window, 1300, 0);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(view, argv[1]);
  gtk_widget_show_all(GTK_WIDGET(window));
  gtk_main();
  g_object_unref(context);
  return 0;
}
