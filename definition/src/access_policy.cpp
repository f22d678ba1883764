/*
 * Gathers the manifest table and the resolved grant and scope tables into one AccessPolicy. It
 * also builds such a policy from the manifests and a window pattern.
 */
#include <utility>

#include "velmora/definition/access_policy.hpp"

namespace velmora::definition {

AccessPolicy make_access_policy(ManifestTable manifests, ResolvedTables resolved) {
  AccessPolicy policy;
  policy.manifests = std::move(manifests);
  policy.allowedGrants = std::move(resolved.allowedGrants);
  policy.deniedGrants = std::move(resolved.deniedGrants);
  policy.commandScopes = std::move(resolved.commandScopes);
  policy.globalScopes = std::move(resolved.globalScopes);
  // Each command scope key gets a default-constructed cache slot; try_emplace leaves any existing
  // slot alone.
  for (const auto& scope : policy.commandScopes)
    policy.commandScopeCache.try_emplace(policy.commandScopeCache.end(), scope.first);
  policy.guardAppCommands = resolved.guardAppCommands;
  return policy;
}

AccessPolicy build_access_policy(std::string_view window_pattern_text) {
  ManifestTable manifests = build_manifest_table();
  ResolvedTables resolved;
  // The manifests are read here before they are moved into the policy below. The other resolved
  // tables stay default-constructed.
  resolved.allowedGrants = build_grant_table(manifests, window_pattern_text);
  return make_access_policy(std::move(manifests), std::move(resolved));
}

}  // namespace velmora::definition
