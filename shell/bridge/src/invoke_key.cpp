#include "velmora/shell/bridge/invoke_key.hpp"

#include <array>
#include <cstdint>

#include "velmora/platform/must_succeed.hpp"
#include "velmora/platform/secure_random.hpp"
#include "velmora/shell/bridge/z85.hpp"

namespace velmora::shell::bridge {

std::string draw_invoke_key() {
  std::array<std::uint8_t, 16> bytes{};
  platform::fill_secure_random(bytes);
  return platform::must_succeed(z85_encode(bytes));
}

bool invoke_key_matches(std::string_view key, std::string_view presented) {
  if (key.size() != presented.size()) return false;
  // Every byte is looked at; the compiler may not stop early on a difference.
  volatile unsigned char difference = 0;
  for (std::size_t i = 0; i < key.size(); ++i)
    difference = difference | static_cast<unsigned char>(key[i] ^ presented[i]);
  return difference == 0;
}

}  // namespace velmora::shell::bridge
