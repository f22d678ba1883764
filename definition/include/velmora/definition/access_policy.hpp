#pragma once
// The compiled access-control tables the window shell consults on every call
// from the page, and the builders that fill them from constants of the build.
//
// Every table keyed by text is a std::map<std::string, T, std::less<>>: the
// comparison is std::string's operator<, which goes through
// char_traits<char>::compare and compares as unsigned char, so iteration is in
// ascending byte order of the keys even though char is signed here. A key that
// is a prefix of another comes first. The transparent comparator lets the
// check look keys up by string_view without allocating.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "velmora/base/wildcard_pattern.hpp"

namespace velmora::definition {

template <class T>
using TextMap = std::map<std::string, T, std::less<>>;

// One allow or deny rule for one command.
struct PermissionEntry {
  std::string identifier;  // equals the entry's catalogue key
  std::optional<std::string> description;
  std::vector<std::string> allowedCommands;
  std::vector<std::string> deniedCommands;
  std::optional<std::vector<nlohmann::json>> allowedScope;
  std::optional<std::vector<nlohmann::json>> deniedScope;
  std::optional<std::vector<std::uint8_t>> extraCodes;
  std::optional<std::uint64_t> extraNumber;  // never zero when present
};

// A group's permission set. `description` is a text, never absent.
struct DefaultPermissionSet {
  std::string identifier;
  std::string description;
  std::vector<std::string> members;  // in the group's own order, not sorted
};

struct PluginManifest {
  std::optional<DefaultPermissionSet> defaultSet;
  TextMap<PermissionEntry> catalogue;
  TextMap<DefaultPermissionSet> namedSets;
  std::optional<nlohmann::json> extraJson;
};

struct LocalContext {};

// A remote context admits pages whose address the pattern accepts.
struct RemoteContext {
  std::string addressPatternText;
  base::WildcardPattern addressPattern;
};

using ExecutionContext = std::variant<LocalContext, RemoteContext>;

using ScopeKey = std::uint64_t;

struct CommandGrant {
  ExecutionContext executionContext = LocalContext{};
  std::vector<base::WildcardPattern> windowPatterns;   // matched against the window label
  std::vector<base::WildcardPattern> webviewPatterns;  // matched against the web-view label
  std::optional<ScopeKey> scopeRef;
};

struct ResolvedScope {
  std::vector<nlohmann::json> allowed;
  std::vector<nlohmann::json> denied;
};

// A lock guarding a map; what the map holds is the window shell's business.
// Made unlocked and empty. Moving is meant for hand-over before anyone takes
// the lock: the moved-to holder gets a fresh, unlocked mutex.
class ScopeStateHolder {
 public:
  using Entries = TextMap<nlohmann::json>;

  ScopeStateHolder() = default;
  ScopeStateHolder(ScopeStateHolder&& other) noexcept : entries_(std::move(other.entries_)) {}
  ScopeStateHolder& operator=(ScopeStateHolder&& other) noexcept {
    entries_ = std::move(other.entries_);
    return *this;
  }
  ScopeStateHolder(const ScopeStateHolder&) = delete;
  ScopeStateHolder& operator=(const ScopeStateHolder&) = delete;

  std::mutex& mutex() const { return mutex_; }
  Entries& entries() { return entries_; }
  const Entries& entries() const { return entries_; }

 private:
  mutable std::mutex mutex_;
  Entries entries_;
};

using ManifestTable = TextMap<PluginManifest>;
using GrantTable = TextMap<std::vector<CommandGrant>>;
using CommandScopeTable = std::map<ScopeKey, ResolvedScope>;
using GlobalScopeTable = TextMap<ResolvedScope>;

struct AccessPolicy {
  ManifestTable manifests;
  GrantTable allowedGrants;
  GrantTable deniedGrants;
  CommandScopeTable commandScopes;
  GlobalScopeTable globalScopes;
  std::map<ScopeKey, ScopeStateHolder> commandScopeCache;
  ScopeStateHolder globalScopeCache;
  // While false, a call whose key lacks "plugin:" from a local origin skips
  // the grant tables.
  bool guardAppCommands = false;
};

// Everything make_access_policy takes besides the manifests.
struct ResolvedTables {
  GrantTable allowedGrants;
  GrantTable deniedGrants;
  CommandScopeTable commandScopes;
  GlobalScopeTable globalScopes;
  bool guardAppCommands = false;
};

// Moves the tables in and makes one empty, unlocked state holder per command
// scope key.
AccessPolicy make_access_policy(ManifestTable manifests, ResolvedTables resolved);

// The eleven group manifests with their catalogues and default sets.
ManifestTable build_manifest_table();

// One grant per command of the default sets that the `core` manifest lists,
// each with the local context and its own window pattern compiled from
// `window_pattern_text` (a pattern that fails to compile is a fatal stop).
GrantTable build_grant_table(const ManifestTable& manifests, std::string_view window_pattern_text);

// The manifests, the grants for `window_pattern_text`, empty denied and scope
// tables, guardAppCommands false.
AccessPolicy build_access_policy(std::string_view window_pattern_text);

}  // namespace velmora::definition
