/*
 * Reads a custom-scheme request's head as views of the request's own strings, reads its body only
 * on demand and only when guarded, and answers the request from an IpcResponse or fails it. The
 * flag from read_scheme_request decides whether scheme_body_reader's reader reads or refuses;
 * finish_call_request or finish_scheme_request then hands status, headers and body to WebKit.
 */
#include "scheme_request.hpp"

#include <string_view>
#include <utility>
#include <vector>

#include "velmora/shell/bridge/invoke_key.hpp"
#include "velmora/shell/gtk/stream_body.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::gtk {

runtime::IpcBodyReader scheme_body_reader(WebKitURISchemeRequest* request, bool guarded) {
  // The reader holds no reference of its own to the request, so the request must still be alive
  // when it runs.
  return [request, guarded]() -> runtime::IpcBodyReader::result_type {
    if (!guarded) return std::unexpected("request body was not sent through the page's bridge script");
    // The stream comes with a reference that is dropped after reading; a null stream reads as an
    // empty body.
    GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
    auto body = read_stream_body(stream);
    if (stream != nullptr) g_object_unref(stream);
    return body;
  };
}

SchemeRequestHead read_scheme_request(WebKitURISchemeRequest* request, std::string_view guard) {
  SchemeRequestHead head;
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  // A missing method reads as GET.
  head.method = method != nullptr ? method : "GET";
  head.path = webkit_uri_scheme_request_get_path(request);
  // For example "/cmd" becomes "cmd"; only one leading slash is removed.
  if (head.path.starts_with('/')) head.path.remove_prefix(1);
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    // A call from the bridge carries about a dozen.
    head.headers.reserve(16);
    SoupMessageHeadersIter it;
    soup_message_headers_iter_init(&it, headers);
    const char* name = nullptr;
    const char* value = nullptr;
    while (soup_message_headers_iter_next(&it, &name, &value)) {
      // The guard header is matched case-insensitively and kept out of headers; if it appears
      // twice, the last one decides guarded.
      if (g_ascii_strcasecmp(name, protocol::body_guard_header.data()) == 0) {
        head.guarded = bridge::invoke_key_matches(guard, value);
      } else {
        head.headers.push_back({name, value});
      }
    }
  }
  return head;
}

namespace {

void finish(WebKitURISchemeRequest* request, runtime::IpcResponse response, bool page_call) {
  // The body moves into the stream rather than being copied: a fresh copy of
  // a large body costs more than the work that made it.
  auto* body = new std::vector<std::uint8_t>(std::move(response.body));
  const auto size = static_cast<gint64>(body->size());
  // The GBytes borrows the vector's buffer and deletes the vector when its last reference goes.
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer owned) { delete static_cast<std::vector<std::uint8_t>*>(owned); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  WebKitURISchemeResponse* reply = webkit_uri_scheme_response_new(stream, size);
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(reply, static_cast<guint>(response.status), nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (page_call) {
    // Calls come from pages of any origin, which read the reply status too.
    soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
    soup_message_headers_append(headers, "Access-Control-Expose-Headers", protocol::ipc_status_header.data());
    // An empty reply status adds no status header, though the exposure header is still sent.
    if (!response.reply_status.empty())
      soup_message_headers_append(headers, protocol::ipc_status_header.data(),
                                  std::string(response.reply_status).c_str());
  }
  for (const runtime::IpcHeader& h : response.headers)
    soup_message_headers_append(headers, h.name.c_str(), h.value.c_str());
  if (!response.content_type.empty()) {
    const std::string type(response.content_type);
    webkit_uri_scheme_response_set_content_type(reply, type.c_str());
    // Set both on the response and as its header, replacing any Content-Type among the response's
    // own headers.
    soup_message_headers_replace(headers, "Content-Type", type.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(reply, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, reply);
  g_object_unref(reply);
}

}  // namespace

void finish_call_request(WebKitURISchemeRequest* request, runtime::IpcResponse response) {
  finish(request, std::move(response), true);
}

void finish_scheme_request(WebKitURISchemeRequest* request, runtime::IpcResponse response) {
  finish(request, std::move(response), false);
}

void fail_scheme_request(WebKitURISchemeRequest* request, const char* reason) {
  GError* error = g_error_new_literal(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, reason);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

}  // namespace velmora::shell::gtk
