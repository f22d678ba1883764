#pragma once
// The front-end files compiled into the program, and the content-security
// hashes of its pages. The shell reads them only through AssetProvider's four
// operations. This program compiles in no files, so it makes only the empty set.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "velmora/assets/perfect_hash.hpp"

namespace velmora::assets {

// The application an asset set is prepared with, as this layer sees it: the
// shell's application implements it, so that the assets name nothing of the
// layers above. The one set does nothing on prepare, so it has no operations.
class AssetHost {
 public:
  virtual ~AssetHost() = default;

 protected:
  AssetHost() = default;
  AssetHost(const AssetHost&) = default;
  AssetHost& operator=(const AssetHost&) = default;
};

enum class CspHashKind { Script, Style };

struct CspHash {
  CspHashKind kind;
  std::string_view value;  // e.g. "'sha256-...'"
};

// A perfect-hash table over constant data. An empty displacement list holds
// no key: look-ups answer absent without hashing.
template <class Value>
struct PerfectHashTable {
  struct Entry {
    std::string_view key;
    Value value;
  };
  std::uint64_t seed = 0;
  std::span<const Displacement> displacements;
  std::span<const Entry> entries;

  // The value for `key`, or null.
  const Value* find(std::string_view key) const {
    if (displacements.empty() || entries.empty()) return nullptr;
    const Entry& entry = entries[entry_index(key, seed, displacements, entries.size())];
    return entry.key == key ? &entry.value : nullptr;
  }
};

using FileTable = PerfectHashTable<std::span<const std::uint8_t>>;  // Brotli-compressed bytes
using PageHashTable = PerfectHashTable<std::span<const CspHash>>;

// The table of operations the shell calls.
class AssetProvider {
 public:
  virtual ~AssetProvider() = default;

 protected:
  AssetProvider() = default;
  AssetProvider(const AssetProvider&) = default;
  AssetProvider& operator=(const AssetProvider&) = default;

 public:
  // Called once on the ready event, after the windows, before the setup step.
  virtual void prepare(AssetHost& application) const = 0;
  // The decompressed file, or nothing when absent or not decodable.
  virtual std::optional<std::vector<std::uint8_t>> lookup(std::string_view key) const = 0;
  // Every file as stored (compressed), in entry order.
  virtual std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> list() const = 0;
  // The global hashes, then the page's own.
  virtual std::vector<CspHash> script_hashes_for_page(std::string_view key) const = 0;
};

class FrontEndAssetSet final : public AssetProvider {
 public:
  FileTable files;
  std::span<const CspHash> global_hashes;
  PageHashTable page_hashes;

  // Both tables with seed 0xe207de9eb6020399 and no displacements or entries.
  static FrontEndAssetSet empty();

  void prepare(AssetHost& application) const override;
  std::optional<std::vector<std::uint8_t>> lookup(std::string_view key) const override;
  std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> list() const override;
  std::vector<CspHash> script_hashes_for_page(std::string_view key) const override;
};

}  // namespace velmora::assets
