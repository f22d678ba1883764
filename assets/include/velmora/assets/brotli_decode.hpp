#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmora::assets {

// Decodes one whole Brotli stream. Nothing when the bytes are not exactly one
// complete stream (corrupt, cut short, or followed by stray bytes).
std::optional<std::vector<std::uint8_t>> brotli_decode(std::span<const std::uint8_t> stored);

}  // namespace velmora::assets
