#pragma once
// The check the window shell runs on every call from the page, before the call
// reaches its host-operation group.

#include <expected>
#include <string>
#include <string_view>

#include "velmora/definition/access_policy.hpp"

namespace velmora::definition {

enum class OriginKind { Local, Remote };

struct CallOrigin {
  OriginKind kind = OriginKind::Local;
  std::string_view page_address;  // the calling page's address, matched by a remote context's pattern
};

struct AccessRequest {
  std::string_view key;  // "plugin:window|title", or a command outside the groups
  CallOrigin origin;
  std::string_view window_label;
  std::string_view webview_label;
};

// Success, or the refusal text "Command {key} not allowed by ACL".
std::expected<void, std::string> check_access(const AccessPolicy& policy, const AccessRequest& request);

}  // namespace velmora::definition
