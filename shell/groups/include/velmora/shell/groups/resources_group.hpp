#pragma once
// The "resources" group: `close {rid}` removes one of the calling web view's
// resources (an image, a menu) from its table. An id the web view does not
// hold is an error.

#include "velmora/shell/groups/resource_table.hpp"
#include "velmora/shell/host_operation_group.hpp"

namespace velmora::shell {

class ResourcesGroup final : public HostOperationGroup {
 public:
  explicit ResourcesGroup(ResourceTables& tables);
  CommandOutcome handle_command(const CommandCall& call) override;

 private:
  ResourceTables* tables_;
};

}  // namespace velmora::shell
