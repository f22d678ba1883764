/*
 * Tests the Z85 encoder on fixed inputs and the invoke key drawn for page calls. The encoder works
 * in four-byte groups and gives no result for a length that is not a multiple of four. Twenty
 * characters is the Z85 length for sixteen bytes.
 */
#include <gtest/gtest.h>

#include <array>

#include "velmora/shell/bridge/invoke_key.hpp"
#include "velmora/shell/bridge/z85.hpp"

namespace velmora::shell::bridge {
namespace {

TEST(Z85, EncodesTheReferenceVector) {
  const std::array<std::uint8_t, 8> bytes{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
  EXPECT_EQ(z85_encode(bytes), "HelloWorld");
  const std::array<std::uint8_t, 4> edges{0xff, 0xff, 0xff, 0xff};
  EXPECT_EQ(z85_encode(edges), "%nSc0");
  const std::array<std::uint8_t, 3> short_input{1, 2, 3};
  // Three bytes are not a whole group, so there is no encoding.
  EXPECT_FALSE(z85_encode(short_input));
}

TEST(InvokeKey, IsTwentyZ85CharactersAndFreshEachDraw) {
  const std::string key = draw_invoke_key();
  ASSERT_EQ(key.size(), 20u);
  // Every character of the key must belong to the Z85 alphabet.
  for (char c : key)
    EXPECT_NE(std::string_view("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#")
                  .find(c),
              std::string_view::npos);
  // Two different draws show that the key is not fixed; two equal draws could happen only by
  // chance.
  EXPECT_NE(draw_invoke_key(), key);
}

TEST(InvokeKey, MatchesOnlyTheSameText) {
  const std::string key = "abcdefghij0123456789";
  EXPECT_TRUE(invoke_key_matches(key, key));
  // A difference in the last character, in the first character, in length, or an empty key: each
  // must fail to match.
  EXPECT_FALSE(invoke_key_matches(key, "abcdefghij012345678A"));
  EXPECT_FALSE(invoke_key_matches(key, "Abcdefghij0123456789"));
  EXPECT_FALSE(invoke_key_matches(key, "abcdefghij012345678"));
  EXPECT_FALSE(invoke_key_matches(key, ""));
}

}  // namespace
}  // namespace velmora::shell::bridge
