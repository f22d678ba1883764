// A request body read from the stream it comes in: whole, or refused when a
// read fails half-way.

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

#include "velmora/shell/gtk/stream_body.hpp"

namespace {

using velmora::shell::gtk::read_stream_body;

// A deleter that lets unique_ptr hold a GObject reference and drop it with g_object_unref.
struct Unref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using Owned = std::unique_ptr<T, Unref>;

// Produces the bytes 0, 1, ..., 255, 0, 1, ... because the uint8_t counter wraps, so any size is
// allowed and the content stays easy to compare.
std::vector<std::uint8_t> counting_bytes(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
  return bytes;
}

Owned<GInputStream> memory_stream(const std::vector<std::uint8_t>& bytes) {
  // The memory stream takes its own reference to the GBytes, so this one is dropped straight away
  // and the stream alone keeps the data.
  GBytes* held = g_bytes_new(bytes.data(), bytes.size());
  Owned<GInputStream> stream(g_memory_input_stream_new_from_bytes(held));
  g_bytes_unref(held);
  return stream;
}

// `bytes` gzip-compressed.
std::vector<std::uint8_t> gzipped(const std::vector<std::uint8_t>& bytes) {
  // Compresses at level 1 by reading through a gzip converter stream with read_stream_body itself.
  // A failed read is recorded as a failure and gives an empty vector.
  Owned<GConverter> compressor(G_CONVERTER(g_zlib_compressor_new(G_ZLIB_COMPRESSOR_FORMAT_GZIP, 1)));
  Owned<GInputStream> source = memory_stream(bytes);
  Owned<GInputStream> stream(g_converter_input_stream_new(source.get(), compressor.get()));
  auto read = read_stream_body(stream.get());
  EXPECT_TRUE(read);
  return read ? *read : std::vector<std::uint8_t>{};
}

TEST(StreamBody, IsReadWholeWhateverItsSize) {
  // A null stream reads as an empty body, not as an error.
  EXPECT_EQ(read_stream_body(nullptr), std::vector<std::uint8_t>{});
  // 16384 and 16385 fall on either side of 16 KiB, and 1u << 20 is one MiB.
  for (std::size_t size : {0u, 1u, 16384u, 16385u, 1u << 20}) {
    const auto bytes = counting_bytes(size);
    EXPECT_EQ(read_stream_body(memory_stream(bytes).get()), bytes) << size;
  }
}

// A stream that gives part of the body, then fails: a decompressor over a
// compressed text whose end is spoilt.
TEST(StreamBody, AReadThatFailsHalfWayIsAnUnreadableBody) {
  const auto bytes = counting_bytes(1 << 20);
  auto compressed = gzipped(bytes);
  ASSERT_GT(compressed.size(), 1000u);
  // XOR-ing every byte of the second half leaves the start decodable, so part of the body comes
  // out before the decompressor fails.
  for (std::size_t at = compressed.size() / 2; at < compressed.size(); ++at) compressed[at] ^= 0x5a;
  Owned<GConverter> decompressor(G_CONVERTER(g_zlib_decompressor_new(G_ZLIB_COMPRESSOR_FORMAT_GZIP)));
  Owned<GInputStream> source = memory_stream(compressed);
  Owned<GInputStream> stream(g_converter_input_stream_new(source.get(), decompressor.get()));
  const auto read = read_stream_body(stream.get());
  // read->size() is only evaluated when the assertion fails, that is, when read holds a value.
  ASSERT_FALSE(read) << read->size() << " bytes read";
  EXPECT_TRUE(read.error().starts_with("request body could not be read")) << read.error();
}

}  // namespace
