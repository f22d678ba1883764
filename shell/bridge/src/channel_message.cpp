/*
 * Percent-encodes text the way JavaScript's encodeURIComponent does, and turns a read channel call
 * into a POST request for the IPC handler. The request's path and header values view the call's
 * texts. Its header list views this object's own storage, so the call must outlive the request.
 */
#include "velmora/shell/bridge/channel_message.hpp"

#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::bridge {

// Each byte is encoded on its own, so a two-byte UTF-8 character gives two escapes. For example, a
// space (0x20) becomes "%20" and the byte 0xC3 becomes "%C3".
std::string encode_uri_component(std::string_view text) {
  static constexpr std::string_view kept = "-_.!~*'()";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
        kept.find(c) != std::string_view::npos) {
      out.push_back(c);
    } else {
      static constexpr char digits[] = "0123456789ABCDEF";
      out += {'%', digits[u >> 4], digits[u & 0xf]};
    }
  }
  return out;
}

ChannelRequest::ChannelRequest(const ChannelCallText& call, std::string_view webview_label)
    : bridge_headers_{{{"Origin", call.origin},
                       {"Content-Type", call.body_in_base64 ? "application/octet-stream" : "application/json"},
                       {protocol::invoke_key_header, call.invoke_key},
                       {protocol::callback_header, call.callback},
                       {protocol::error_callback_header, call.error}}} {
  // The five bridge headers always come first. When the page sent headers of its own, they are
  // appended after a copy of those five. Otherwise the request views bridge_headers_ directly and
  // no vector is built.
  std::span<const runtime::IpcHeaderView> headers = bridge_headers_;
  if (!call.page_headers.empty()) {
    with_page_headers_.reserve(bridge_headers_.size() + call.page_headers.size());
    with_page_headers_.assign(bridge_headers_.begin(), bridge_headers_.end());
    for (const auto& [name, value] : call.page_headers) with_page_headers_.push_back({name, value});
    headers = with_page_headers_;
  }
  request_ = {.method = "POST", .path = call.path, .headers = headers, .webview_label = webview_label};
}

}  // namespace velmora::shell::bridge
