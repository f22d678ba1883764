#pragma once
// A request body read whole from the stream WebKit hands it in.

#include <gio/gio.h>

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace velmora::shell::gtk {

// Every byte of `stream` (nothing when it is null), or why it could not be
// read: a read that fails half-way is an unreadable body, never a shorter
// one.
std::expected<std::vector<std::uint8_t>, std::string> read_stream_body(GInputStream* stream);

}  // namespace velmora::shell::gtk
