#pragma once
// A WebKit web view set up from a web-view spec: its settings, its document
// start scripts and its message channel. The page is not loaded yet.

#include <webkit2/webkit2.h>

#include <filesystem>

#include "velmora/shell/runtime/runtime_window_spec.hpp"

namespace velmora::shell::gtk {

// A web context whose data and cache live below `data_directory` (nothing is
// written when it is empty).
WebKitWebContext* build_web_context(const std::filesystem::path& data_directory);

WebKitWebView* build_web_view(WebKitWebContext* context, const runtime::WebViewSpec& spec);

}  // namespace velmora::shell::gtk
