#pragma once
// The "event" group: `listen`, `unlisten`, `emit` and `emit_to`, served by
// the application's listener table. Its page script defines the page's
// event internals (`unregisterListener`).

#include "velmora/shell/groups/host_operation_group.hpp"
#include "velmora/shell/groups/listener_table.hpp"

namespace velmora::shell::groups {

class EventGroup final : public HostOperationGroup {
 public:
  explicit EventGroup(ListenerTable& listeners);
  bridge::CommandOutcome handle_command(const bridge::CommandCall& call) override {
    return dispatch_command(*this, commands(), call);
  }
  std::vector<std::string> served_commands() const override { return command_names(commands()); }
  std::string_view passed_on_argument(std::string_view command) const override {
    return passed_on_argument_of(commands(), command);
  }
  std::optional<PageScript> page_script() const override;

 private:
  static std::span<const GroupCommand<EventGroup>> commands();
  bridge::CommandOutcome listen(const bridge::CommandCall& call);
  bridge::CommandOutcome unlisten(const bridge::CommandCall& call);
  bridge::CommandOutcome emit(const bridge::CommandCall& call, bool to_target);

  ListenerTable* listeners_;
};

}  // namespace velmora::shell::groups
