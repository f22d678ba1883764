/*
 * Turns each permission group table into a plugin manifest and gathers them into one table keyed
 * by group key. For every command a group lists, make_manifest adds an allow entry and a deny
 * entry, each named from the command's kebab form. It also copies the group's default set under
 * the identifier "default". build_manifest_table walks the groups in the order
 * permission_group_tables returns them.
 */
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "access_group_tables.hpp"
#include "velmora/definition/access_policy.hpp"

namespace velmora::definition {
namespace {

// Only underscores change: "set_title" becomes "set-title", so its entries are "allow-set-title"
// and "deny-set-title".
std::string kebab_form(std::string_view command) {
  std::string kebab(command);
  std::ranges::replace(kebab, '_', '-');
  return kebab;
}

PermissionEntry allow_entry(std::string_view command) {
  PermissionEntry entry;
  entry.identifier = "allow-" + kebab_form(command);
  entry.allowedCommands.emplace_back(command);
  return entry;
}

PermissionEntry deny_entry(std::string_view command) {
  PermissionEntry entry;
  entry.identifier = "deny-" + kebab_form(command);
  entry.deniedCommands.emplace_back(command);
  return entry;
}

// Copying the identifier first keeps the key independent of when `entry` is moved from. An
// identifier already in the catalogue is replaced, not kept.
void insert_entry(TextMap<PermissionEntry>& catalogue, PermissionEntry entry) {
  std::string key = entry.identifier;  // the key is a copy of its own
  catalogue.insert_or_assign(std::move(key), std::move(entry));
}

PluginManifest make_manifest(const PermissionGroupTable& group) {
  PluginManifest manifest;
  DefaultPermissionSet set;
  set.identifier = "default";
  set.members.assign(group.defaultSet.begin(), group.defaultSet.end());
  manifest.defaultSet = std::move(set);

  // Insert allow entries before deny entries, which is also catalogue order.
  for (std::string_view command : group.commands) insert_entry(manifest.catalogue, allow_entry(command));
  for (std::string_view command : group.commands) insert_entry(manifest.catalogue, deny_entry(command));
  return manifest;
}

}  // namespace

ManifestTable build_manifest_table() {
  ManifestTable manifests;
  for (const PermissionGroupTable& group : permission_group_tables())
    manifests.insert_or_assign(std::string(group.key), make_manifest(group));
  return manifests;
}

}  // namespace velmora::definition
