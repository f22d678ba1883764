#pragma once
// The "resources" group: `close {rid}` removes one of the calling web view's
// resources (an image, a menu) from its table. An id the web view does not
// hold is an error.

#include "velmora/shell/groups/host_operation_group.hpp"
#include "velmora/shell/groups/resource_table.hpp"

namespace velmora::shell::groups {

class ResourcesGroup final : public HostOperationGroup {
 public:
  explicit ResourcesGroup(ResourceTables& tables);
  bridge::CommandOutcome handle_command(const bridge::CommandCall& call) override {
    return dispatch_command(*this, commands(), call);
  }
  std::vector<std::string> served_commands() const override { return command_names(commands()); }

 private:
  static std::span<const GroupCommand<ResourcesGroup>> commands();
  ResourceTables* tables_;
};

}  // namespace velmora::shell::groups
