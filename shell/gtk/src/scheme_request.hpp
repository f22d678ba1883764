#pragma once
// A WebKit custom-scheme request read into the request value, and a response
// value written back as the scheme's response.

#include <webkit2/webkit2.h>

#include "velmora/shell/ipc_message.hpp"

namespace velmora::shell::gtk {

// Method, path without the leading "/" and headers: everything but the body.
IpcRequest read_scheme_request(WebKitURISchemeRequest* request);

// The body. WebKit ends the program reading a body that holds a Blob, so it
// is read only for a call whose head has passed the handler's checks.
std::vector<std::uint8_t> read_scheme_body(WebKitURISchemeRequest* request);

void finish_scheme_request(WebKitURISchemeRequest* request, const IpcResponse& response);

// Fails the request as a network error, so the page's fetch rejects.
void fail_scheme_request(WebKitURISchemeRequest* request, const char* reason);

}  // namespace velmora::shell::gtk
