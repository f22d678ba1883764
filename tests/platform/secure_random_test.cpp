#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "velmora/platform/secure_random.hpp"

namespace velmora::platform {
namespace {

TEST(SecureRandom, FillsTheWholeBufferWithFreshBytes) {
  std::array<std::uint8_t, 32> first{};
  std::array<std::uint8_t, 32> second{};
  fill_secure_random(first);
  fill_secure_random(second);
  EXPECT_NE(first, second);

  // A large draw must be filled to its last byte, not just the first read.
  std::vector<std::uint8_t> large(1 << 20, 0);
  fill_secure_random(large);
  const auto tail = std::span(large).last(64);
  EXPECT_FALSE(std::all_of(tail.begin(), tail.end(), [](std::uint8_t b) { return b == 0; }));
}

}  // namespace
}  // namespace velmora::platform
