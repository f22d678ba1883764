#pragma once
// Z85: printable text for binary data, five characters per four bytes.

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "velmora/base/message_error.hpp"

namespace velmora::shell::bridge {

using Z85Error = base::MessageError;

// The input's length must be a multiple of four; otherwise an error.
std::expected<std::string, Z85Error> z85_encode(std::span<const std::uint8_t> bytes);

}  // namespace velmora::shell::bridge
