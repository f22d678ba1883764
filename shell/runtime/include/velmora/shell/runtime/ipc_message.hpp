#pragma once
// One call from the page, as both roads in (the `ipc` scheme and the web
// view's message channel) hand it to the one request handler, and the answer
// the handler gives back.
//
// A call's head is made of views: the road that brought the call holds its
// text until the handler has returned, so that reading a call copies none of
// it.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::shell::runtime {

// A header of a call, as the road holds it. Names are compared without
// regard to ASCII case.
struct IpcHeaderView {
  std::string_view name;
  std::string_view value;
};

// A further header of an answer.
struct IpcHeader {
  std::string name;
  std::string value;
};

bool same_header_name(std::string_view a, std::string_view b);

// The value of the first header named `name`.
std::optional<std::string_view> find_header(std::span<const IpcHeaderView> headers, std::string_view name);
std::optional<std::string_view> find_header(std::span<const IpcHeader> headers, std::string_view name);

struct IpcRequest {
  std::string_view method;                 // "POST", "OPTIONS", ...
  std::string_view path;                   // the percent-encoded command key, without the leading "/"
  std::span<const IpcHeaderView> headers;  // Origin, content type, callback ids, invoke key, ...
  std::string_view webview_label;          // the calling web view
  std::optional<std::string_view> header(std::string_view name) const { return find_header(headers, name); }
};

// Reads a call's body, or says why it will not. The handler calls it only
// once the rest of the call has passed its checks: WebKit cannot read every
// body a page can send without ending the program.
using IpcBodyReader = std::function<std::expected<std::vector<std::uint8_t>, std::string>()>;

struct IpcResponse {
  int status = 200;
  // The body's media type: "application/json", "application/octet-stream",
  // "text/plain", ... Always one of the shell's constant texts.
  std::string_view content_type;
  // A command's reply, a refusal included, says "ok" or "error" here; any
  // other answer (a malformed call, a preflight, an asset) leaves it empty.
  std::string_view reply_status;
  // Headers of this answer alone: the page's security policy, a preflight's
  // allowances. Each road adds what it gives every answer itself.
  std::vector<IpcHeader> headers;
  std::vector<std::uint8_t> body;
};

}  // namespace velmora::shell::runtime
