#pragma once
// A WebKit custom-scheme request read into the request value, and a response
// value written back as the scheme's response.

#include <webkit2/webkit2.h>

#include <string_view>
#include <vector>

#include "velmora/shell/runtime/ipc_message.hpp"

namespace velmora::shell::gtk {

// A request's head: method, path without the leading "/" and headers, as
// views of the request's own, and whether it carries the page bridge's body
// guard. The guard's header is not among the headers, so nothing hands it on.
struct SchemeRequestHead {
  std::string_view method;
  std::string_view path;
  std::vector<runtime::IpcHeaderView> headers;
  bool guarded = false;

  runtime::IpcRequest request(std::string_view webview_label) const {
    return {.method = method, .path = path, .headers = headers, .webview_label = webview_label};
  }
};
SchemeRequestHead read_scheme_request(WebKitURISchemeRequest* request, std::string_view guard);

// Reads the body when the head carries the guard, and refuses otherwise.
// WebKit ends the program reading a body that holds a Blob: only a call the
// page bridge built itself is sure to hold none, and the handler reads it
// only for a call whose head has passed its checks and whose command uses it.
runtime::IpcBodyReader scheme_body_reader(WebKitURISchemeRequest* request, bool guarded);

// Answers with the response, whose body the answer then owns.
void finish_scheme_request(WebKitURISchemeRequest* request, runtime::IpcResponse response);
// The same for a page call's answer, with what every answer on the bridge's
// scheme carries: its reply status, and leave for a page of any origin to
// read it.
void finish_call_request(WebKitURISchemeRequest* request, runtime::IpcResponse response);

// Fails the request as a network error, so the page's fetch rejects.
void fail_scheme_request(WebKitURISchemeRequest* request, const char* reason);

}  // namespace velmora::shell::gtk
