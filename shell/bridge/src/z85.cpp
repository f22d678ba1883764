/*
 * Encodes bytes as Z85 text, four bytes to five characters.
 */
#include "velmora/shell/bridge/z85.hpp"

#include <string_view>

namespace velmora::shell::bridge {
namespace {

constexpr std::string_view alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
static_assert(alphabet.size() == 85);

}  // namespace

// The input length must be a multiple of 4, and empty input gives empty text. Each group is read
// big-endian and written as five base-85 digits, most significant first: bytes 0,0,0,1 give the
// value 1, hence "00001".
std::expected<std::string, Z85Error> z85_encode(std::span<const std::uint8_t> bytes) {
  if (bytes.size() % 4 != 0) return std::unexpected(Z85Error{"Z85 input length must be a multiple of 4"});
  std::string text;
  text.reserve(bytes.size() / 4 * 5);
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    std::uint32_t value = (std::uint32_t{bytes[i]} << 24) | (std::uint32_t{bytes[i + 1]} << 16) |
                          (std::uint32_t{bytes[i + 2]} << 8) | std::uint32_t{bytes[i + 3]};
    char block[5];
    for (int j = 4; j >= 0; --j) {
      block[j] = alphabet[value % 85];
      value /= 85;
    }
    text.append(block, 5);
  }
  return text;
}

}  // namespace velmora::shell::bridge
