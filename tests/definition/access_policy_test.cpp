/*
 * Checks the access policy that build_access_policy builds for the window pattern "main": its
 * eleven plugin manifests, their catalogues of allow and deny entries, their default sets, and the
 * tables that stay empty. policy() builds one policy lazily and every test shares it. manifest()
 * and catalogue_keys() look groups up in it by key. Several tests depend on the manifests and
 * catalogues iterating in byte order of their keys. The last test builds its own policy through
 * make_access_policy to check the per-scope cache holders and that the policy keeps its contents
 * after a move.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "velmora/definition/access_policy.hpp"

namespace velmora::definition {
namespace {

// The last test moves a built policy, so the type must move-construct without throwing and must be
// move-assignable.
static_assert(std::is_nothrow_move_constructible_v<AccessPolicy>);
static_assert(std::is_move_assignable_v<AccessPolicy>);

const AccessPolicy& policy() {
  // A function-local static is initialised once, on the first call, and is then reused by every
  // test in this file; the tests only read it.
  static const AccessPolicy built = build_access_policy("main");
  return built;
}

// Precondition: key must name an existing group, because the result of find is dereferenced
// without a check.
const PluginManifest& manifest(std::string_view key) { return policy().manifests.find(key)->second; }

std::vector<std::string> catalogue_keys(std::string_view group) {
  std::vector<std::string> keys;
  // Keys are pushed in the catalogue's iteration order, so a key's index in the vector is its
  // position in the catalogue, which the ordering tests compare.
  for (const auto& [key, entry] : manifest(group).catalogue) keys.push_back(key);
  return keys;
}

// One row per group: the expected key, the catalogue entry count and the default-set member count.
struct GroupShape {
  std::string_view key;
  std::size_t entries;
  std::size_t members;
};

// Rows are listed in the order the manifests iterate. "core" has an empty catalogue and nine
// members, which are the other core groups' default sets. "core:window" has 156 entries, 78 allow
// and 78 deny.
constexpr GroupShape group_shapes[] = {
    {"core", 0, 9},           {"core:app", 30, 8},   {"core:event", 8, 4},
    {"core:image", 10, 5},    {"core:menu", 44, 22}, {"core:path", 16, 8},
    {"core:resources", 2, 1}, {"core:tray", 24, 12}, {"core:webview", 36, 4},
    {"core:window", 156, 28}, {"log", 2, 1},
};

TEST(AccessManifests, ElevenGroupsInByteOrderWithTheirSizes) {
  // This is an ASSERT so that index can never run past the end of group_shapes inside the loop.
  ASSERT_EQ(policy().manifests.size(), std::size(group_shapes));
  std::size_t index = 0, entries = 0, members = 0;
  for (const auto& [key, group] : policy().manifests) {
    // Pairing the n-th manifest with the n-th row checks the iteration order as well as the sizes.
    const GroupShape& shape = group_shapes[index++];
    SCOPED_TRACE(key);
    EXPECT_EQ(key, shape.key);
    EXPECT_EQ(group.catalogue.size(), shape.entries);
    // This is an ASSERT because the lines after it dereference defaultSet.
    ASSERT_TRUE(group.defaultSet.has_value());
    EXPECT_EQ(group.defaultSet->identifier, "default");
    EXPECT_EQ(group.defaultSet->members.size(), shape.members);
    EXPECT_TRUE(group.namedSets.empty());
    EXPECT_FALSE(group.extraJson.has_value());
    entries += group.catalogue.size();
    members += group.defaultSet->members.size();
  }
  // The entries column sums to 328 (0+30+8+10+44+16+2+24+36+156+2) and the members column to 102
  // (9+8+4+5+22+8+1+12+4+28+1), so changing a row also means changing these totals.
  EXPECT_EQ(entries, 328u);
  EXPECT_EQ(members, 102u);
}

// Every entry follows the rule allow-/deny- + the command with hyphens, one
// command each; allow entries fill the first half of every catalogue.
TEST(AccessManifests, EveryEntryFollowsTheCatalogueRule) {
  for (const auto& [group_key, group] : policy().manifests) {
    SCOPED_TRACE(group_key);
    std::size_t position = 0;
    // Every allow- key sorts before every deny- key, and each command has one of each, so the
    // first half of the catalogue is the allow entries. For core:window, half is 156/2 = 78,
    // giving allow at 0–77 and deny at 78–155. For "core", half is 0 and the inner loop does not
    // run.
    const std::size_t half = group.catalogue.size() / 2;
    for (const auto& [key, entry] : group.catalogue) {
      SCOPED_TRACE(key);
      EXPECT_EQ(entry.identifier, key);
      const bool allow = position++ < half;
      const std::string_view prefix = allow ? "allow-" : "deny-";
      // This is an ASSERT because substr below relies on the prefix being present.
      ASSERT_TRUE(key.starts_with(prefix));
      const auto& commands = allow ? entry.allowedCommands : entry.deniedCommands;
      EXPECT_TRUE((allow ? entry.deniedCommands : entry.allowedCommands).empty());
      // This is an ASSERT because front() is read on the next line.
      ASSERT_EQ(commands.size(), 1u);
      std::string kebab = commands.front();
      // Commands use underscores and keys use hyphens. For example, the command set_icon gives the
      // key allow-set-icon.
      std::ranges::replace(kebab, '_', '-');
      EXPECT_EQ(key.substr(prefix.size()), kebab);
      // The command itself has no hyphen, so the mapping from command to key can be undone without
      // ambiguity.
      EXPECT_EQ(commands.front().find('-'), std::string::npos);
      // The partner entry exists with the same command.
      const std::string partner = std::string(allow ? "deny-" : "allow-") + kebab;
      EXPECT_TRUE(group.catalogue.contains(partner));
      // Absent, not empty.
      EXPECT_FALSE(entry.description.has_value());
      EXPECT_FALSE(entry.allowedScope.has_value());
      EXPECT_FALSE(entry.deniedScope.has_value());
      EXPECT_FALSE(entry.extraCodes.has_value());
      EXPECT_FALSE(entry.extraNumber.has_value());
    }
  }
}

TEST(AccessManifests, DefaultSetDescriptionsAreEmptyTextNotAbsent) {
  for (const auto& [key, group] : policy().manifests) {
    ASSERT_TRUE(group.defaultSet.has_value()) << key;
    // The set's description is present as empty text. Catalogue entries, by contrast, have no
    // description at all.
    EXPECT_TRUE(group.defaultSet->description.empty()) << key;
  }
}

struct CatalogueEnds {
  std::string_view group, first, last;
};

TEST(AccessManifests, CatalogueFirstAndLastEntries) {
  // "core" is left out because its catalogue is empty and the ASSERT below would fail.
  const CatalogueEnds cases[] = {
      {"core:app", "allow-app-hide", "deny-version"},
      {"core:event", "allow-emit", "deny-unlisten"},
      {"core:image", "allow-from-bytes", "deny-size"},
      {"core:menu", "allow-append", "deny-text"},
      {"core:path", "allow-basename", "deny-resolve-directory"},
      {"core:resources", "allow-close", "deny-close"},
      {"core:tray", "allow-get-by-id", "deny-set-visible"},
      {"core:webview", "allow-clear-all-browsing-data", "deny-webview-size"},
      {"core:window", "allow-activity-name", "deny-unminimize"},
      {"log", "allow-log", "deny-log"},
  };
  for (const auto& c : cases) {
    const auto keys = catalogue_keys(c.group);
    ASSERT_FALSE(keys.empty()) << c.group;
    EXPECT_EQ(keys.front(), c.first) << c.group;
    EXPECT_EQ(keys.back(), c.last) << c.group;
  }
  const auto window = catalogue_keys("core:window");
  // Indices 77 and 78 sit on the half boundary (156/2 = 78): the last allow entry and the first
  // deny entry, named after the same commands as the catalogue's ends.
  EXPECT_EQ(window[77], "allow-unminimize");
  EXPECT_EQ(window[78], "deny-activity-name");
}

struct Precedence {
  std::string_view group, earlier, later;
};

// A prefix sorts first and a hyphen sorts before any letter.
TEST(AccessManifests, CatalogueIsInByteOrderOfIdentifiers) {
  // In each pair, earlier must sort before later. allow-emit precedes allow-emit-to because a
  // prefix sorts first. allow-set-max-size precedes allow-set-maximizable because '-' sorts before
  // 'i'. allow-is-enabled precedes allow-items because 's' sorts before 't'.
  const Precedence cases[] = {
      {"core:event", "allow-emit", "allow-emit-to"},
      {"core:app", "allow-set-dock-visibility", "allow-shell-version"},
      {"core:app", "allow-shell-version", "allow-supports-multiple-windows"},
      {"core:menu", "allow-remove", "allow-remove-at"},
      {"core:menu", "allow-set-as-window-menu", "allow-set-as-windows-menu-for-nsapp"},
      {"core:menu", "allow-is-enabled", "allow-items"},
      {"core:tray", "allow-set-icon", "allow-set-icon-as-template"},
      {"core:window", "allow-set-focus", "allow-set-focusable"},
      {"core:window", "allow-set-title", "allow-set-title-bar-style"},
      {"core:window", "allow-set-max-size", "allow-set-maximizable"},
      {"core:window", "allow-set-min-size", "allow-set-minimizable"},
      {"core:window", "allow-unminimize", "deny-activity-name"},
  };
  for (const auto& c : cases) {
    const auto keys = catalogue_keys(c.group);
    const auto earlier = std::ranges::find(keys, c.earlier);
    const auto later = std::ranges::find(keys, c.later);
    ASSERT_NE(earlier, keys.end()) << c.earlier;
    ASSERT_NE(later, keys.end()) << c.later;
    // Both iterators point into the same vector, so EXPECT_LT compares positions; the ASSERTs
    // above make sure neither is end().
    EXPECT_LT(earlier, later) << c.earlier << " / " << c.later;
  }
}

// begins holds the expected leading members in exact order, and last holds the expected final
// member.
struct SetOrder {
  std::string_view group;
  std::vector<std::string> begins;
  std::string_view last;
};

TEST(AccessManifests, DefaultSetsKeepTheirGivenOrder) {
  // These sets are not sorted. For example, core:app starts with allow-version and then
  // allow-name, which is not byte order. For "core", begins lists all nine members.
  const SetOrder cases[] = {
      {"core",
       {"core:path:default", "core:event:default", "core:window:default", "core:webview:default", "core:app:default",
        "core:image:default", "core:resources:default", "core:menu:default", "core:tray:default"},
       "core:tray:default"},
      {"core:app", {"allow-version", "allow-name", "allow-shell-version"}, "allow-supports-multiple-windows"},
      {"core:event", {"allow-listen", "allow-unlisten", "allow-emit", "allow-emit-to"}, "allow-emit-to"},
      {"core:image", {"allow-new", "allow-from-bytes"}, "allow-size"},
      {"core:menu", {"allow-new", "allow-append"}, "allow-set-icon"},
      {"core:path", {"allow-resolve-directory", "allow-resolve"}, "allow-is-absolute"},
      {"core:resources", {"allow-close"}, "allow-close"},
      {"core:tray", {"allow-new", "allow-get-by-id"}, "allow-set-show-menu-on-left-click"},
      {"core:webview",
       {"allow-get-all-webviews", "allow-webview-position", "allow-webview-size", "allow-internal-toggle-devtools"},
       "allow-internal-toggle-devtools"},
      {"core:window", {"allow-get-all-windows", "allow-scale-factor"}, "allow-internal-toggle-maximize"},
      {"log", {"allow-log"}, "allow-log"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    const auto& members = manifest(c.group).defaultSet->members;
    // This ASSERT keeps std::equal from reading past the end of members, since the three-iterator
    // form compares only as many items as begins holds.
    ASSERT_GE(members.size(), c.begins.size());
    EXPECT_TRUE(std::equal(c.begins.begin(), c.begins.end(), members.begin()));
    EXPECT_EQ(members.back(), c.last);
  }
}

// Members of a group's set are its own allow entries, each named once; the
// aggregate set names other groups' sets, never its own (empty) catalogue.
TEST(AccessManifests, DefaultSetMembersNameAllowEntriesOfTheirGroup) {
  for (const auto& [key, group] : policy().manifests) {
    SCOPED_TRACE(key);
    // This is a copy, because it is sorted below.
    auto members = group.defaultSet->members;
    for (const auto& member : members) {
      if (key == "core") {
        // Dropping the last 8 characters, the length of ":default", leaves the group key. For
        // example, "core:tray:default" (17 characters) becomes "core:tray".
        EXPECT_TRUE(policy().manifests.contains(member.substr(0, member.size() - 8)));
        EXPECT_TRUE(member.ends_with(":default"));
      } else {
        EXPECT_TRUE(member.starts_with("allow-")) << member;
        EXPECT_TRUE(group.catalogue.contains(member)) << member;
      }
    }
    std::ranges::sort(members);
    // After sorting, any duplicate member lies next to its twin, so adjacent_find returning end()
    // means each member appears only once.
    EXPECT_EQ(std::ranges::adjacent_find(members), members.end());
  }
  EXPECT_TRUE(manifest("core").catalogue.empty());
  // core:menu has no allow-close entry; that command appears only in the core:resources catalogue.
  EXPECT_FALSE(manifest("core:menu").catalogue.contains("allow-close"));
}

TEST(AccessPolicyTables, EverythingButManifestsAndGrantsIsEmpty) {
  const AccessPolicy& p = policy();
  EXPECT_TRUE(p.deniedGrants.empty());
  EXPECT_TRUE(p.commandScopes.empty());
  EXPECT_TRUE(p.globalScopes.empty());
  EXPECT_TRUE(p.commandScopeCache.empty());
  EXPECT_TRUE(p.globalScopeCache.entries().empty());
  // A successful try_lock shows the global scope cache's mutex starts unlocked. It is unlocked
  // again straight away so it is not left held.
  ASSERT_TRUE(p.globalScopeCache.mutex().try_lock());
  p.globalScopeCache.mutex().unlock();
  EXPECT_FALSE(p.guardAppCommands);
}

TEST(AccessPolicyTables, MakeAccessPolicyGivesOneUnlockedHolderPerCommandScope) {
  ResolvedTables resolved;
  // Key 7 is inserted before key 3 so that the ordering check below is meaningful.
  resolved.commandScopes[7] = ResolvedScope{{nlohmann::json("a")}, {}};
  resolved.commandScopes[3] = ResolvedScope{};
  resolved.guardAppCommands = true;
  AccessPolicy made = make_access_policy(ManifestTable{}, std::move(resolved));
  AccessPolicy moved = std::move(made);  // the shell takes it by move

  ASSERT_EQ(moved.commandScopeCache.size(), 2u);
  // Key 3 comes first even though 7 was inserted first, so the cache iterates by key, not by
  // insertion order.
  EXPECT_EQ(moved.commandScopeCache.begin()->first, 3u);
  for (auto& [key, holder] : moved.commandScopeCache) {
    EXPECT_TRUE(holder.entries().empty()) << key;
    // Each holder starts with no entries and an unlocked mutex; each successful lock is released
    // at once.
    ASSERT_TRUE(holder.mutex().try_lock()) << key;
    holder.mutex().unlock();
  }
  // The scope values and the flag are still there after the move.
  EXPECT_EQ(moved.commandScopes.at(7).allowed.front(), "a");
  EXPECT_TRUE(moved.guardAppCommands);
}

}  // namespace
}  // namespace velmora::definition
