#pragma once
// Where the request handler sends an admitted call: to the group it names.
// The group store answers; the bridge knows no group.

#include <optional>
#include <string_view>

#include "velmora/shell/bridge/command_call.hpp"

namespace velmora::shell::bridge {

// What a command takes from its call's body, known from its name alone: the
// handler asks before it reads the body, so that a call reads no body its
// command does not use.
struct CommandIntake {
  bool reads_body = true;           // false: the command takes nothing from the body, which stays unread
  std::string_view passed_on = {};  // the argument it only passes on, which the call then carries as text
};

class CallRouter {
 public:
  virtual ~CallRouter() = default;
  // The answer of the group named `group`; nothing when there is none.
  virtual std::optional<CommandOutcome> dispatch(std::string_view group, const CommandCall& call) const = 0;
  // How `command` of `group` takes its body; nothing when no group serves it,
  // which is answered without the body.
  virtual std::optional<CommandIntake> intake(std::string_view group, std::string_view command) const = 0;
};

}  // namespace velmora::shell::bridge
