#pragma once
// A WebKit custom-scheme request read into the request value, and a response
// value written back as the scheme's response.

#include <webkit2/webkit2.h>

#include "velmora/shell/ipc_message.hpp"

namespace velmora::shell::gtk {

// Method, path without the leading "/", headers and body.
IpcRequest read_scheme_request(WebKitURISchemeRequest* request);

void finish_scheme_request(WebKitURISchemeRequest* request, const IpcResponse& response);

// Fails the request as a network error, so the page's fetch rejects.
void fail_scheme_request(WebKitURISchemeRequest* request, const char* reason);

}  // namespace velmora::shell::gtk
