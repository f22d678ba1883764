/*
 * Computes the slot of a key in a perfect-hash table. A seeded 64-bit hash of the key is split
 * into a bucket word and two factors. The bucket selects a displacement pair, and the displaced
 * sum modulo the entry count gives the slot. Nothing here compares keys, so a caller must check
 * the stored key itself.
 */
#include "velmora/assets/perfect_hash.hpp"

namespace velmora::assets {

namespace {

std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  x ^= x >> 31;
  return x;
}

// Bytes are read one by one, so a table hashes alike on every host.
std::uint64_t load_little_endian(std::string_view bytes) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    word |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  }
  return word;
}

std::uint64_t hash64(std::string_view key, std::uint64_t seed) {
  // The length goes in first, so keys that differ only by trailing NULs differ.
  std::uint64_t state = mix(seed ^ (key.size() * 0x9e3779b97f4a7c15ULL));
  // Whole 8-byte words are folded in first. The 0 to 7 bytes left are loaded as a shorter,
  // zero-filled word for the last mix.
  while (key.size() >= 8) {
    state = mix(state ^ load_little_endian(key.substr(0, 8)));
    key.remove_prefix(8);
  }
  return mix(state ^ load_little_endian(key) ^ 0xff51afd7ed558ccdULL);
}

}  // namespace

KeyHash hash_key(std::string_view key, std::uint64_t seed) {
  const std::uint64_t first = hash64(key, seed);
  const std::uint64_t second = mix(first ^ 0x9e3779b97f4a7c15ULL);
  // The high half of the first hash picks the bucket and its low half is f1. f2 comes from mixing
  // the first hash once more.
  return KeyHash{static_cast<std::uint32_t>(first >> 32), static_cast<std::uint32_t>(first),
                 static_cast<std::uint32_t>(second)};
}

std::uint32_t displaced_index(const KeyHash& hash, Displacement displacement) {
  return hash.f1 * displacement.first + hash.f2 + displacement.second;
}

std::size_t entry_index(std::string_view key, std::uint64_t seed, std::span<const Displacement> displacements,
                        std::size_t entry_count) {
  const KeyHash hash = hash_key(key, seed);
  const Displacement displacement = displacements[hash.bucket % displacements.size()];
  return displaced_index(hash, displacement) % entry_count;
}

}  // namespace velmora::assets
