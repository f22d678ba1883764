/*
 * Decides whether one call from the page may go ahead. Application commands from a local page pass
 * unless guarded, and any key in the denied table is refused. Any other key needs an allowed grant
 * whose context fits the origin and whose web-view or window patterns accept the call's labels.
 * Every refusal carries the same message shape, built from the key.
 */
#include "velmora/definition/access_check.hpp"

#include <algorithm>
#include <variant>

#include <fmt/format.h>

namespace velmora::definition {
namespace {

constexpr std::string_view group_key_prefix = "plugin:";

bool context_fits(const ExecutionContext& context, const CallOrigin& origin) {
  // A local origin fits only a local context. A remote origin fits only a remote context whose
  // address pattern accepts the page address.
  if (origin.kind == OriginKind::Local) return std::holds_alternative<LocalContext>(context);
  const auto* remote = std::get_if<RemoteContext>(&context);
  return remote != nullptr && remote->addressPattern.matches(origin.page_address);
}

bool any_matches(const std::vector<base::WildcardPattern>& patterns, std::string_view label) {
  return std::ranges::any_of(patterns, [label](const base::WildcardPattern& p) { return p.matches(label); });
}

// Web-view patterns are tried before window patterns, and a match in either is enough. A grant
// with both lists empty never applies.
bool grant_applies(const CommandGrant& grant, const AccessRequest& request) {
  return context_fits(grant.executionContext, request.origin) &&
         (any_matches(grant.webviewPatterns, request.webview_label) ||
          any_matches(grant.windowPatterns, request.window_label));
}

// For example, key "plugin:window|title" gives "Command plugin:window|title not allowed by ACL".
std::unexpected<std::string> refusal(std::string_view key) {
  return std::unexpected(fmt::format("Command {} not allowed by ACL", key));
}

}  // namespace

std::expected<void, std::string> check_access(const AccessPolicy& policy, const AccessRequest& request) {
  // Commands outside the host-operation groups are the application's own;
  // unless guarded, a local page may call them without a grant.
  if (!request.key.starts_with(group_key_prefix) && request.origin.kind == OriginKind::Local &&
      !policy.guardAppCommands)
    return {};

  // A denial wins over any grant, whatever its context or labels.
  if (policy.deniedGrants.contains(request.key)) return refusal(request.key);

  auto found = policy.allowedGrants.find(request.key);
  if (found == policy.allowedGrants.end()) return refusal(request.key);
  // A key whose grant list is empty is refused just like a missing key, since none_of over no
  // grants is true.
  if (std::ranges::none_of(found->second,
                           [&request](const CommandGrant& grant) { return grant_applies(grant, request); }))
    return refusal(request.key);
  return {};
}

}  // namespace velmora::definition
