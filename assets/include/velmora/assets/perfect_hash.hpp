#pragma once
// The placement scheme of the asset tables (compress, hash, displace). A key
// is hashed with the table's seed into three words: `bucket` picks a
// displacement pair (d0, d1), and the key's entry is
// (f1 * d0 + f2 + d1) mod entry count, in wrapping 32-bit arithmetic.
// Whatever fills a table must place its keys by this same scheme.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace velmora::assets {

using Displacement = std::pair<std::uint32_t, std::uint32_t>;

struct KeyHash {
  std::uint32_t bucket;
  std::uint32_t f1;
  std::uint32_t f2;
};

KeyHash hash_key(std::string_view key, std::uint64_t seed);

std::uint32_t displaced_index(const KeyHash& hash, Displacement displacement);

// The entry that `key` can only be at. Needs a non-empty displacement list
// and at least one entry.
std::size_t entry_index(std::string_view key, std::uint64_t seed, std::span<const Displacement> displacements,
                        std::size_t entry_count);

}  // namespace velmora::assets
