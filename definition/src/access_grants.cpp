/*
 * Turns the manifest table into the allowed-grant table. The `core` manifest's default set names
 * other groups' default sets. Each member of those sets is looked up in its group's catalogue, and
 * every allowed command of that member becomes the key "plugin:<group>|<command>", mapped to one
 * local grant for the given window pattern. Any name that resolves to nothing stops the program.
 */
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "velmora/base/wildcard_pattern.hpp"
#include "velmora/definition/access_policy.hpp"
#include "velmora/platform/fatal_stop.hpp"
#include "velmora/platform/must_succeed.hpp"

namespace velmora::definition {
namespace {

constexpr std::string_view aggregate_group = "core";
// Worked example: "core:window:default" loses ":default" to find manifest "core:window", then
// loses "core:" so its commands become "plugin:window|<command>".
constexpr std::string_view group_prefix = "core:";
constexpr std::string_view set_suffix = ":default";

// The manifests are constants of the build: a member that names nothing is a
// fault in those constants, not something to skip.
const PluginManifest& manifest_named(const ManifestTable& manifests, std::string_view key) {
  auto found = manifests.find(key);
  if (found == manifests.end() || !found->second.defaultSet)
    platform::fatal_stop(fmt::format("permission group {} has no default set", key));
  return found->second;
}

// The pattern is compiled anew for each command, and each key owns its own grant vector. A compile
// failure stops the program through must_succeed.
std::vector<CommandGrant> local_grant(std::string_view window_pattern_text) {
  CommandGrant grant;
  grant.executionContext = LocalContext{};
  grant.windowPatterns.push_back(platform::must_succeed(base::WildcardPattern::compile(window_pattern_text)));
  std::vector<CommandGrant> grants;
  grants.push_back(std::move(grant));
  return grants;
}

void add_group_grants(GrantTable& grants, std::string_view group_key, const PluginManifest& group,
                      std::string_view window_pattern_text) {
  std::string_view group_name = group_key;
  // A key without the prefix, such as "log", is used whole as the group name.
  if (group_name.starts_with(group_prefix)) group_name.remove_prefix(group_prefix.size());
  for (const std::string& member : group.defaultSet->members) {
    auto entry = group.catalogue.find(member);
    if (entry == group.catalogue.end())
      platform::fatal_stop(fmt::format("default set of {} names unknown permission {}", group_key, member));
    // A command reached through two members keeps one entry: insert_or_assign swaps in an
    // identical grant, so member order does not change the table.
    for (const std::string& command : entry->second.allowedCommands)
      grants.insert_or_assign(fmt::format("plugin:{}|{}", group_name, command), local_grant(window_pattern_text));
  }
}

}  // namespace

GrantTable build_grant_table(const ManifestTable& manifests, std::string_view window_pattern_text) {
  GrantTable grants;
  // If "core" is missing or has no default set, manifest_named stops the program before any grant
  // is made.
  for (const std::string& set_name : manifest_named(manifests, aggregate_group).defaultSet->members) {
    std::string_view group_key = set_name;
    // A set name without the suffix is used whole as the manifest key.
    if (group_key.ends_with(set_suffix)) group_key.remove_suffix(set_suffix.size());
    add_group_grants(grants, group_key, manifest_named(manifests, group_key), window_pattern_text);
  }
  return grants;
}

}  // namespace velmora::definition
