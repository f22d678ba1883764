#pragma once
// Where the request handler sends an admitted call: to the group it names.
// The group store answers; the bridge knows no group.

#include <optional>
#include <string_view>

#include "velmora/shell/bridge/command_call.hpp"

namespace velmora::shell::bridge {

class CallRouter {
 public:
  virtual ~CallRouter() = default;
  // The answer of the group named `group`; nothing when there is none.
  virtual std::optional<CommandOutcome> dispatch(std::string_view group, const CommandCall& call) const = 0;
  // The argument of the command that it only passes on, which the call then
  // carries as text rather than in its arguments; empty when there is none.
  virtual std::string_view passed_on_argument(std::string_view /*group*/, std::string_view /*command*/) const {
    return {};
  }
};

}  // namespace velmora::shell::bridge
