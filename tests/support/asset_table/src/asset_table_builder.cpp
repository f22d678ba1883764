/*
 * Builds the Brotli bodies and perfect-hash placements that the test tables need. place_keys tries
 * seeds from 1 upward and hands each one to try_seed. try_seed hashes every key, groups the keys
 * into buckets of about four, and searches each bucket for a displacement pair that sends all its
 * keys to free, distinct entries. The resulting order lists, for each entry, the index of the key
 * stored there, and build_table in the header lays out its entries in that order.
 */
#include "velmora/test_support/asset_table/asset_table_builder.hpp"

#include <brotli/encode.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace velmora::test_support::asset_table {

using namespace assets;

std::vector<std::uint8_t> brotli_compress(std::string_view text) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()));
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                             reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data())) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

namespace {

// Buckets are displaced largest first; each takes the first pair that lands
// all its keys on free, distinct entries.
std::optional<Placement> try_seed(const std::vector<std::string>& keys, std::uint64_t seed) {
  const std::size_t count = keys.size();
  // Rounds up to about four keys a bucket: 10 keys give (10 + 3) / 4 = 3 buckets. With no keys
  // there are no buckets and no slots, and seed 1 yields an empty placement.
  const std::size_t bucket_count = (count + 3) / 4;
  std::vector<KeyHash> hashes;
  std::vector<std::vector<std::size_t>> buckets(bucket_count);
  for (std::size_t i = 0; i < count; ++i) {
    hashes.push_back(hash_key(keys[i], seed));
    buckets[hashes[i].bucket % bucket_count].push_back(i);
  }
  std::vector<std::size_t> by_size(bucket_count);
  for (std::size_t i = 0; i < bucket_count; ++i) by_size[i] = i;
  // Crowded buckets are placed first, while most entries are still free. Ties keep bucket-index
  // order, so a seed always gives the same result.
  std::stable_sort(by_size.begin(), by_size.end(),
                   [&](std::size_t a, std::size_t b) { return buckets[a].size() > buckets[b].size(); });

  Placement placement{seed, std::vector<Displacement>(bucket_count), {}};
  std::vector<std::optional<std::size_t>> slots(count);
  for (std::size_t bucket : by_size) {
    bool placed = false;
    // d0 and d1 each run from 0 to count - 1, so a bucket is offered at most count squared pairs.
    for (std::uint32_t d0 = 0; d0 < count && !placed; ++d0) {
      for (std::uint32_t d1 = 0; d1 < count && !placed; ++d1) {
        std::vector<std::size_t> taken;
        for (std::size_t key : buckets[bucket]) {
          const std::size_t slot = displaced_index(hashes[key], {d0, d1}) % count;
          if (slots[slot] || std::find(taken.begin(), taken.end(), slot) != taken.end()) break;
          taken.push_back(slot);
        }
        if (taken.size() != buckets[bucket].size()) continue;
        // taken[i] was pushed for buckets[bucket][i], so each slot records its own key's index.
        for (std::size_t i = 0; i < taken.size(); ++i) slots[taken[i]] = buckets[bucket][i];
        placement.displacements[bucket] = {d0, d1};
        placed = true;
      }
    }
    // A single bucket with no fitting pair rejects the whole seed.
    if (!placed) return std::nullopt;
  }
  // Every slot is filled here, because count keys went to count distinct slots.
  for (const auto& slot : slots) placement.order.push_back(*slot);
  return placement;
}

}  // namespace

Placement place_keys(const std::vector<std::string>& keys) {
  // Only seeds 1 to 999 are tried before giving up.
  for (std::uint64_t seed = 1; seed < 1000; ++seed) {
    if (auto placement = try_seed(keys, seed)) return *placement;
  }
  throw std::runtime_error("no seed places these keys");
}

}  // namespace velmora::test_support::asset_table
