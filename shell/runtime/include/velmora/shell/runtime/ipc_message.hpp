#pragma once
// One call from the page, as both roads in (the `ipc` scheme and the web
// view's message channel) hand it to the one request handler, and the answer
// the handler gives back.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::shell::runtime {

struct IpcHeader {
  std::string name;  // compared case-insensitively
  std::string value;
};

// Header names are compared without regard to ASCII case.
bool same_header_name(std::string_view a, std::string_view b);

// The value of the first header named `name` (compared case-insensitively).
std::optional<std::string> find_header(const std::vector<IpcHeader>& headers, std::string_view name);
// The same, as a view of the header's own value.
std::optional<std::string_view> find_header_view(const std::vector<IpcHeader>& headers, std::string_view name);

struct IpcRequest {
  std::string method;              // "POST", "OPTIONS", ...
  std::string path;                // the percent-encoded command key, without the leading "/"
  std::vector<IpcHeader> headers;  // Origin, content type, callback ids, invoke key, ...
  std::vector<std::uint8_t> body;  // JSON text or raw bytes, when the road has it at hand
  std::string webview_label;       // the calling web view
  std::optional<std::string> header(std::string_view name) const;
};

// Reads a call's body, or says why it will not. The handler calls it only
// once the rest of the call has passed its checks: WebKit cannot read every
// body a page can send without ending the program.
using IpcBodyReader = std::function<std::expected<std::vector<std::uint8_t>, std::string>()>;

struct IpcResponse {
  int status = 200;
  std::vector<IpcHeader> headers;  // the reply status header and CORS headers among them
  std::string content_type;        // "application/json", "application/octet-stream", "text/plain"
  std::vector<std::uint8_t> body;
};

}  // namespace velmora::shell::runtime
