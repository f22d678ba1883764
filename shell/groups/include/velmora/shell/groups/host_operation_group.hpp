#pragma once
// The shell's unit of page-callable commands: the calls under the keys
// "plugin:" + name + "|" + command.

#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "velmora/shell/bridge/call_router.hpp"
#include "velmora/shell/bridge/command_call.hpp"
#include "velmora/shell/groups/app_run_event.hpp"
#include "velmora/shell/groups/application_handle.hpp"
#include "velmora/shell/groups/page_script.hpp"

namespace velmora::shell::groups {

struct CustomUriScheme {
  std::string name;
};

class HostOperationGroup {
 public:
  // Success, or the failure's text.
  using InitializationStep = std::function<std::expected<void, std::string>(const ApplicationHandle&)>;

  explicit HostOperationGroup(std::string name, InitializationStep step = {});
  virtual ~HostOperationGroup() = default;
  HostOperationGroup(const HostOperationGroup&) = delete;
  HostOperationGroup& operator=(const HostOperationGroup&) = delete;

  const std::string& name() const { return name_; }

  virtual bridge::CommandOutcome handle_command(const bridge::CommandCall& call) = 0;
  // The commands handle_command serves, for the check against the grants.
  virtual std::vector<std::string> served_commands() const { return {}; }
  // What `command` takes from its call's body (see CommandIntake), its texts
  // static, as the caller holds them past the group; nothing for a command
  // the group does not serve.
  virtual std::optional<bridge::CommandIntake> intake(std::string_view /*command*/) const {
    return bridge::CommandIntake{};
  }
  virtual std::optional<PageScript> page_script() const { return std::nullopt; }
  virtual void on_run_event(const AppRunEvent&) {}
  virtual std::vector<CustomUriScheme> custom_uri_schemes() const { return {}; }

  // Keeps the handle; the first call that finds the step still present takes
  // it out and runs it, so it runs at most once in the group's life. A group
  // with a step takes no settings: only a null `setting` is accepted.
  std::expected<void, std::string> initialize(const ApplicationHandle& application, const nlohmann::json& setting);

  bool has_initialization_step() const { return static_cast<bool>(step_); }
  // The handle from the last initialization.
  const std::optional<ApplicationHandle>& application_handle() const { return application_; }

 private:
  std::string name_;
  InitializationStep step_;
  std::optional<ApplicationHandle> application_;
};

// One entry of a group's command table: a command's name and what serves it.
template <class Group>
struct GroupCommand {
  std::string_view name;
  bridge::CommandOutcome (*serve)(Group& group, const bridge::CommandCall& call);
  bridge::CommandIntake intake = {};  // what it takes from the body
};

// The answer of the table's entry for the call's command; a command the
// table lacks is not served.
template <class Group>
bridge::CommandOutcome dispatch_command(Group& group, std::span<const GroupCommand<Group>> table,
                                        const bridge::CommandCall& call) {
  for (const auto& command : table)
    if (command.name == call.command) return command.serve(group, call);
  return bridge::NoSuchCommand{};
}

template <class Group>
std::optional<bridge::CommandIntake> intake_of(std::span<const GroupCommand<Group>> table, std::string_view command) {
  for (const auto& entry : table)
    if (entry.name == command) return entry.intake;
  return std::nullopt;
}

template <class Group>
std::vector<std::string> command_names(std::span<const GroupCommand<Group>> table) {
  std::vector<std::string> names;
  for (const auto& command : table) names.emplace_back(command.name);
  return names;
}

// A group served from a command table of its own, `Group::commands()`, which
// it makes this base a friend to read.
template <class Group>
class TableGroup : public HostOperationGroup {
 public:
  using HostOperationGroup::HostOperationGroup;

  bridge::CommandOutcome handle_command(const bridge::CommandCall& call) final {
    return dispatch_command(static_cast<Group&>(*this), Group::commands(), call);
  }
  std::vector<std::string> served_commands() const final { return command_names(Group::commands()); }
  std::optional<bridge::CommandIntake> intake(std::string_view command) const final {
    return intake_of(Group::commands(), command);
  }
};

}  // namespace velmora::shell::groups
