#pragma once
// The "event" group: `listen`, `unlisten`, `emit` and `emit_to`, served by
// the application's listener table. Its page script defines the page's
// event internals (`unregisterListener`).

#include "velmora/shell/groups/listener_table.hpp"
#include "velmora/shell/host_operation_group.hpp"

namespace velmora::shell {

class EventGroup final : public HostOperationGroup {
 public:
  explicit EventGroup(ListenerTable& listeners);
  CommandOutcome handle_command(const CommandCall& call) override;
  std::optional<PageScript> page_script() const override;

 private:
  CommandOutcome listen(const CommandCall& call);
  CommandOutcome unlisten(const CommandCall& call);
  CommandOutcome emit(const CommandCall& call, bool to_target);

  ListenerTable* listeners_;
};

}  // namespace velmora::shell
