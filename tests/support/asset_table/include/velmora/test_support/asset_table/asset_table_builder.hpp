#pragma once
// Fills perfect-hash tables the way a build of front-end files would, so the
// look-ups can be tried on tables that hold keys.

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velmora/assets/front_end_asset_set.hpp"

namespace velmora::test_support::asset_table {

std::vector<std::uint8_t> brotli_compress(std::string_view text);

// Seed and displacements that place every key at its own entry, and the order
// the entries must then be stored in (indexes into `keys`).
struct Placement {
  std::uint64_t seed = 0;
  std::vector<assets::Displacement> displacements;
  std::vector<std::size_t> order;
};
Placement place_keys(const std::vector<std::string>& keys);

// A table and the storage its spans point into.
template <class Value>
struct BuiltTable {
  std::deque<std::string> keys;
  std::vector<assets::Displacement> displacements;
  std::vector<typename assets::PerfectHashTable<Value>::Entry> entries;
  std::uint64_t seed = 0;

  assets::PerfectHashTable<Value> table() const { return {seed, displacements, entries}; }
};

template <class Value>
BuiltTable<Value> build_table(const std::vector<std::pair<std::string, Value>>& items) {
  std::vector<std::string> keys;
  for (const auto& item : items) keys.push_back(item.first);
  Placement placement = place_keys(keys);
  BuiltTable<Value> built;
  built.seed = placement.seed;
  built.displacements = std::move(placement.displacements);
  for (std::size_t index : placement.order) {
    const std::string& key = built.keys.emplace_back(items[index].first);
    built.entries.push_back({key, items[index].second});
  }
  return built;
}

}  // namespace velmora::test_support::asset_table
