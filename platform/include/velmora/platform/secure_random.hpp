#pragma once

#include <cstdint>
#include <span>

namespace velmora::platform {

// Fills `bytes` from the OS's cryptographic generator. A generator that
// cannot be read is a fatal stop: nothing may go on with guessable bytes.
void fill_secure_random(std::span<std::uint8_t> bytes);

}  // namespace velmora::platform
