#include "velmora/shell/gtk/stream_body.hpp"

namespace velmora::shell::gtk {

std::expected<std::vector<std::uint8_t>, std::string> read_stream_body(GInputStream* stream) {
  std::vector<std::uint8_t> body;
  if (stream == nullptr) return body;
  // The body is already in memory in the web view's process, so reading does
  // not wait. WebKit tells no length: a small body takes one read onto the
  // stack, a large one is read straight into the body, which doubles as it
  // fills.
  std::uint8_t first[16384];
  GError* error = nullptr;
  gssize n = g_input_stream_read(stream, first, sizeof first, nullptr, &error);
  if (n > 0) {
    std::size_t size = static_cast<std::size_t>(n);
    body.assign(first, first + size);
    while (n > 0) {
      if (size == body.size()) body.resize(2 * size);
      n = g_input_stream_read(stream, body.data() + size, body.size() - size, nullptr, &error);
      if (n > 0) size += static_cast<std::size_t>(n);
    }
    body.resize(size);
  }
  if (n < 0) {
    std::string reason = "request body could not be read";
    if (error != nullptr) reason += std::string(": ") + error->message;
    g_clear_error(&error);
    return std::unexpected(std::move(reason));
  }
  return body;
}

}  // namespace velmora::shell::gtk
