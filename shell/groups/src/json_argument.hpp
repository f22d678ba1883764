#pragma once
// A call's argument as raw JSON, for values the argument reader has no
// reader of its own for (payloads, targets, option objects).

#include <string_view>

#include <nlohmann/json.hpp>

#include "velmora/shell/bridge/command_call.hpp"

namespace velmora::shell::groups {

// The argument under `key`, or nullptr when absent or null.
inline const nlohmann::json* json_argument(const bridge::CommandCall& call, std::string_view key) {
  const auto* arguments = std::get_if<nlohmann::json>(&call.arguments);
  if (arguments == nullptr || !arguments->is_object()) return nullptr;
  auto it = arguments->find(key);
  if (it == arguments->end() || it->is_null()) return nullptr;
  return &*it;
}

}  // namespace velmora::shell::groups
