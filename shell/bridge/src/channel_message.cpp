#include "velmora/shell/bridge/channel_message.hpp"

#include <fmt/format.h>

#include "velmora/base/web_address.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::bridge {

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

std::string page_origin(std::string_view page_address) {
  auto address = base::WebAddress::parse(page_address);
  if (!address) return "null";
  base::Origin origin = address->origin();
  // The shell's asset scheme is not special, so the URL Standard gives it an
  // opaque origin; the web view itself sends scheme://host for it on fetch.
  if (origin.opaque && address->scheme() == protocol::asset_scheme && address->host() && !address->host()->empty()) {
    std::string text = fmt::format("{}://{}", address->scheme(), *address->host());
    if (address->port()) text += fmt::format(":{}", *address->port());
    return text;
  }
  return origin.serialize();
}

runtime::IpcRequest channel_request(ChannelCall call, std::string origin, std::string webview_label) {
  runtime::IpcRequest request;
  request.method = "POST";
  request.path = std::move(call.path);
  request.headers = std::move(call.headers);
  // A fetch cannot set Origin either.
  std::erase_if(request.headers, [](const runtime::IpcHeader& header) { return runtime::same_header_name(header.name, "Origin"); });
  // Taken from the web view, never from the message: the page cannot claim another origin.
  request.headers.push_back({"Origin", std::move(origin)});
  request.body = std::move(call.body);
  request.webview_label = std::move(webview_label);
  return request;
}

}  // namespace velmora::shell::bridge
