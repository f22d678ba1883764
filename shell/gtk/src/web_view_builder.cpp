#include "web_view_builder.hpp"

#include "velmora/shell/bridge/channel_world_script.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::gtk {

WebKitWebContext* build_web_context(const std::filesystem::path& data_directory) {
  WebKitWebsiteDataManager* manager = nullptr;
  if (data_directory.empty()) {
    manager = webkit_website_data_manager_new_ephemeral();
  } else {
    std::string data = (data_directory / "data").string();
    std::string cache = (data_directory / "cache").string();
    manager = webkit_website_data_manager_new("base-data-directory", data.c_str(), "base-cache-directory",
                                              cache.c_str(), nullptr);
  }
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  // Our own schemes: secure, so an https page may call them, and open to
  // CORS, so a fetch from another origin reaches the handler at all.
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  for (const char* scheme : {protocol::ipc_scheme, protocol::asset_scheme}) {
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
  }
  return context;
}

namespace {

// At document start; in the page's own script world unless `world` names another.
void add_script(WebKitUserContentManager* content, const std::string& source, WebKitUserContentInjectedFrames frames,
                const char* world = nullptr) {
  constexpr auto start = WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START;
  WebKitUserScript* script =
      world == nullptr ? webkit_user_script_new(source.c_str(), frames, start, nullptr, nullptr)
                       : webkit_user_script_new_for_world(source.c_str(), frames, start, world, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

}  // namespace

WebKitWebView* build_web_view(WebKitWebContext* context, const runtime::WebViewSpec& spec) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The shell's own scripts first, the call script before them all, so that
  // it takes the web view's own fetch.
  for (const std::string& source : spec.init_scripts) add_script(content, source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME);
  // The message channel exists only in the shell's own world, and that world
  // only in the main frame: no frame, nor any script of the page, can post
  // to it.
  add_script(content, bridge::channel_world_script(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
             protocol::message_channel_world);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, protocol::message_channel_name,
                                                                         protocol::message_channel_world);

  auto* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
  g_object_unref(content);

  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_javascript(settings, TRUE);
#ifdef NDEBUG
  webkit_settings_set_enable_developer_extras(settings, FALSE);
#else
  webkit_settings_set_enable_developer_extras(settings, TRUE);
#endif
  // The page's console is the page's, not our log.
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, FALSE);
  return view;
}

}  // namespace velmora::shell::gtk
