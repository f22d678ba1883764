#pragma once
// A WebKit custom-scheme request read into the request value, and a response
// value written back as the scheme's response.

#include <webkit2/webkit2.h>

#include "velmora/shell/runtime/ipc_message.hpp"

namespace velmora::shell::gtk {

// A request's head: method, path without the leading "/" and headers, and
// whether it carries the page scripts' body guard. The guard's header is
// not among the headers, so nothing hands it on.
struct SchemeRequestHead {
  runtime::IpcRequest request;
  bool guarded = false;
};
SchemeRequestHead read_scheme_request(WebKitURISchemeRequest* request, std::string_view guard);

// Reads the body when the head carries the guard, and refuses otherwise.
// WebKit ends the program reading a body that holds a Blob: only a body
// sent through the page scripts is sure to hold none, and the handler reads
// it only for a call whose head has passed its checks.
runtime::IpcBodyReader scheme_body_reader(WebKitURISchemeRequest* request, bool guarded);

// Answers with the response, whose body the answer then owns.
void finish_scheme_request(WebKitURISchemeRequest* request, runtime::IpcResponse response);

// Fails the request as a network error, so the page's fetch rejects.
void fail_scheme_request(WebKitURISchemeRequest* request, const char* reason);

}  // namespace velmora::shell::gtk
