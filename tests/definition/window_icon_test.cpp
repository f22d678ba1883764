// The window icon's constant pixels against the executable's icon group:
// the 32-pixel entry of icons/icon.ico, decoded, must be the same bytes.

#include "velmora/definition/window_icon.hpp"

#include <png.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace velmora::definition {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Bytes are combined least significant first: for example, 0x10 then 0x00 gives 16. b.at throws
// std::out_of_range past the end, which fails the test instead of reading outside the buffer.
std::uint32_t little_endian(const Bytes& b, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value |= std::uint32_t{b.at(at + i)} << (8 * i);
  return value;
}

struct IcoEntry {
  std::uint32_t width;
  std::uint32_t height;
  Bytes data;
};

// The icon file's directory: a 6-byte header, then 16 bytes per picture.
std::vector<IcoEntry> read_ico(const Bytes& file) {
  std::vector<IcoEntry> entries;
  // The header needs 0 at offset 0, type 1 at offset 2 and the picture count at offset 4. Any
  // other header yields an empty list, which later fails the sizes check.
  if (file.size() < 6 || little_endian(file, 0, 2) != 0 || little_endian(file, 2, 2) != 1) return entries;
  const std::uint32_t count = little_endian(file, 4, 2);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at = 6 + 16 * std::size_t{i};
    // Within each 16-byte entry, width is at byte 0, height at byte 1, the data size at byte 8 and
    // the data offset at byte 12.
    const std::uint32_t size = little_endian(file, at + 8, 4);
    const std::uint32_t offset = little_endian(file, at + 12, 4);
    // If any picture's data reaches past the end of the file, the whole directory is discarded.
    if (std::size_t{offset} + size > file.size()) return {};
    // A zero in the directory stands for 256.
    entries.push_back({file.at(at) == 0 ? 256u : file.at(at), file.at(at + 1) == 0 ? 256u : file.at(at + 1),
                       Bytes(file.begin() + offset, file.begin() + offset + size)});
  }
  return entries;
}

bool is_png(const Bytes& data) {
  static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return data.size() >= 8 && std::memcmp(data.data(), signature, 8) == 0;
}

std::optional<Bytes> decode_png_rgba(const Bytes& data, std::uint32_t& width, std::uint32_t& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) return std::nullopt;
  // The format is set after the header is read, so libpng converts any stored format to 4-byte
  // RGBA. PNG_IMAGE_SIZE then sizes the buffer, and a row stride of 0 means rows are packed.
  image.format = PNG_FORMAT_RGBA;
  Bytes pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return std::nullopt;
  // The out-parameters are written only when decoding succeeds.
  width = image.width;
  height = image.height;
  return pixels;
}

TEST(WindowIcon, IsThe32PixelPictureOfTheIconGroup) {
  const std::vector<IcoEntry> entries = read_ico(read_file(VELMORA_ICONS_DIR "/icon.ico"));
  std::vector<std::uint32_t> sizes;
  for (const auto& entry : entries) {
    EXPECT_EQ(entry.width, entry.height);
    sizes.push_back(entry.width);
  }
  EXPECT_EQ(sizes, (std::vector<std::uint32_t>{16, 24, 32, 48, 64, 256}));

  const IcoEntry* entry32 = nullptr;
  for (const auto& entry : entries) {
    // If more than one entry is 32 wide, the last one is kept.
    if (entry.width == 32) entry32 = &entry;
  }
  ASSERT_NE(entry32, nullptr);
  ASSERT_TRUE(is_png(entry32->data)) << "the 32-pixel entry is not a PNG stream";
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  const auto decoded = decode_png_rgba(entry32->data, width, height);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(width, 32u);
  EXPECT_EQ(height, 32u);
  // The sizes are checked first so that std::equal cannot run past the end of window_icon_pixels.
  ASSERT_EQ(decoded->size(), window_icon_pixels.size());
  EXPECT_TRUE(std::equal(decoded->begin(), decoded->end(), window_icon_pixels.begin()));
}

TEST(WindowIcon, EveryPictureIsFullyOpaque) {
  for (const auto& entry : read_ico(read_file(VELMORA_ICONS_DIR "/icon.ico"))) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const auto decoded = decode_png_rgba(entry.data, width, height);
    ASSERT_TRUE(decoded.has_value()) << entry.width;
    // Alpha is every fourth byte, starting at index 3.
    for (std::size_t i = 3; i < decoded->size(); i += 4) {
      ASSERT_EQ((*decoded)[i], 255) << entry.width << " px, pixel " << i / 4;
    }
  }
}

// Row order is proven above: libpng hands rows top to bottom.
TEST(WindowIcon, CornersAreTheDarkGround) {
  const WindowIcon icon = default_window_icon();
  // The buffer length is checked against the dimensions so that every subspan below stays inside
  // it.
  ASSERT_EQ(std::size_t{icon.width} * icon.height * 4, icon.rgba.size());
  // A pixel starts at (y × width + x) × 4. For example, (31, 31) gives (31 × 32 + 31) × 4 = 4092,
  // the last four of the 4096 bytes.
  auto pixel = [&](std::size_t x, std::size_t y) { return icon.rgba.subspan((y * icon.width + x) * 4, 4); };
  // A pixel counts as dark brown when all three channels are low and red exceeds blue.
  auto dark_brown = [](std::span<const std::uint8_t> p) { return p[0] < 90 && p[1] < 40 && p[2] < 30 && p[0] > p[2]; };
  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) {
    EXPECT_TRUE(dark_brown(pixel(x, y))) << x << "," << y;
  }
}

}  // namespace
}  // namespace velmora::definition
