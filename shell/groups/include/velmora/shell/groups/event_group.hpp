#pragma once
// The "event" group: `listen`, `unlisten`, `emit` and `emit_to`, served by
// the application's listener table. Its page script defines the page's
// event internals (`unregisterListener`).

#include "velmora/shell/groups/host_operation_group.hpp"
#include "velmora/shell/groups/listener_table.hpp"

namespace velmora::shell::groups {

class EventGroup final : public TableGroup<EventGroup> {
 public:
  explicit EventGroup(ListenerTable& listeners);
  std::optional<PageScript> page_script() const override;

 private:
  friend TableGroup<EventGroup>;
  static std::span<const GroupCommand<EventGroup>> commands();
  bridge::CommandOutcome listen(const bridge::CommandCall& call);
  bridge::CommandOutcome unlisten(const bridge::CommandCall& call);
  bridge::CommandOutcome emit(const bridge::CommandCall& call, bool to_target);

  ListenerTable* listeners_;
};

}  // namespace velmora::shell::groups
