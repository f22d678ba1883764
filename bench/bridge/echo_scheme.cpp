// The scheme road: answers each POST as the shell's bridge answers a call
// (status, content type and the same kind of headers) with what its path
// names.

#include "echo_bridge.hpp"

namespace bridge_bench {
namespace {

constexpr const char* status_header = "Bench-Status";

GBytes* read_body(WebKitURISchemeRequest* request) {
  GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
  if (body == nullptr) return g_bytes_new(nullptr, 0);
  GOutputStream* memory = g_memory_output_stream_new_resizable();
  // The body is already in memory in this process: the splice does not wait.
  g_output_stream_splice(memory, body, G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET, nullptr, nullptr);
  GBytes* bytes = g_memory_output_stream_steal_as_bytes(G_MEMORY_OUTPUT_STREAM(memory));
  g_object_unref(memory);
  g_object_unref(body);
  return bytes;
}

void answer(WebKitURISchemeRequest* request, guint status, const char* content_type, GBytes* body, bool preflight) {
  GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, status, nullptr);
  webkit_uri_scheme_response_set_content_type(response, content_type);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  soup_message_headers_append(headers, "Access-Control-Expose-Headers", status_header);
  if (preflight) {
    soup_message_headers_append(headers, "Access-Control-Allow-Methods", "POST, OPTIONS");
    soup_message_headers_append(headers, "Access-Control-Allow-Headers", "Content-Type");
  } else {
    soup_message_headers_append(headers, status_header, "ok");
  }
  soup_message_headers_replace(headers, "Content-Type", content_type);
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

void answer_text(WebKitURISchemeRequest* request, guint status, const char* content_type, std::string_view text,
                 bool preflight = false) {
  GBytes* body = g_bytes_new(text.data(), text.size());
  answer(request, status, content_type, body, preflight);
  g_bytes_unref(body);
}

void on_request(WebKitURISchemeRequest* request, gpointer) {
  const std::string_view method = webkit_uri_scheme_request_get_http_method(request);
  if (method == "OPTIONS") {
    answer_text(request, 204, "text/plain", "", true);
    return;
  }
  if (method != "POST") {
    answer_text(request, 405, "text/plain", "only POST and OPTIONS are allowed");
    return;
  }

  std::string_view what = webkit_uri_scheme_request_get_path(request);
  if (what.starts_with('/')) what.remove_prefix(1);
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* type = headers != nullptr ? soup_message_headers_get_one(headers, "Content-Type") : nullptr;
  GBytes* body = read_body(request);
  const Answer wanted = read_answer(what);
  if (wanted.kind == Answer::echo) {
    answer(request, 200, type != nullptr ? type : "application/json", body, false);
  } else if (wanted.kind == Answer::emit) {
    // Delivered before the answer, as the shell delivers an event during its emit.
    deliver_event(webkit_uri_scheme_request_get_web_view(request), wanted.event, body);
    GBytes* made = made_answer({Answer::null});
    answer(request, 200, "application/json", made, false);
    g_bytes_unref(made);
  } else if (wanted.kind == Answer::take) {
    if (GBytes* kept = take_event_data(wanted.size)) {
      answer(request, 200, "application/json", kept, false);
      g_bytes_unref(kept);
    } else {
      answer_text(request, 404, "text/plain", "data not found");
    }
  } else if (wanted.kind != Answer::unknown) {
    GBytes* made = made_answer(wanted);
    answer(request, 200, wanted.kind == Answer::bytes ? "application/octet-stream" : "application/json", made, false);
    g_bytes_unref(made);
  } else {
    answer_text(request, 404, "text/plain", "no such answer");
  }
  g_bytes_unref(body);
}

}  // namespace

void register_echo_scheme(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, echo_scheme, &on_request, nullptr, nullptr);
}

}  // namespace bridge_bench
