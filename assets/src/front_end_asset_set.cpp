/*
 * Implements the asset set's operations over its two perfect-hash tables. lookup finds the stored
 * compressed bytes and decodes them, list copies the entries as stored, and the page hashes join
 * the global list with the page's own list, if it has one.
 */
#include "velmora/assets/front_end_asset_set.hpp"

#include "velmora/assets/brotli_decode.hpp"

namespace velmora::assets {

FrontEndAssetSet FrontEndAssetSet::empty() {
  // Both tables get the same seed. With empty displacement lists, find answers absent before the
  // seed is ever used.
  constexpr std::uint64_t seed = 0xe207de9eb6020399ULL;
  FrontEndAssetSet set;
  set.files.seed = seed;
  set.page_hashes.seed = seed;
  return set;
}

void FrontEndAssetSet::prepare(AssetHost&) const {}

std::optional<std::vector<std::uint8_t>> FrontEndAssetSet::lookup(std::string_view key) const {
  const std::span<const std::uint8_t>* stored = files.find(key);
  // An absent key and undecodable bytes both come back as nullopt, so a caller cannot tell them
  // apart.
  if (stored == nullptr) return std::nullopt;
  return brotli_decode(*stored);
}

std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> FrontEndAssetSet::list() const {
  std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> items;
  items.reserve(files.entries.size());
  for (const FileTable::Entry& entry : files.entries) items.emplace_back(entry.key, entry.value);
  return items;
}

std::vector<CspHash> FrontEndAssetSet::script_hashes_for_page(std::string_view key) const {
  std::vector<CspHash> hashes(global_hashes.begin(), global_hashes.end());
  if (const std::span<const CspHash>* own = page_hashes.find(key)) {
    hashes.insert(hashes.end(), own->begin(), own->end());
  }
  return hashes;
}

}  // namespace velmora::assets
