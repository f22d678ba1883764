#pragma once
// The "resources" group: `close {rid}` removes one of the calling web view's
// resources (an image, a menu) from its table. An id the web view does not
// hold is an error.

#include "velmora/shell/groups/host_operation_group.hpp"
#include "velmora/shell/groups/resource_table.hpp"

namespace velmora::shell::groups {

class ResourcesGroup final : public TableGroup<ResourcesGroup> {
 public:
  explicit ResourcesGroup(ResourceTables& tables);

 private:
  friend TableGroup<ResourcesGroup>;
  static std::span<const GroupCommand<ResourcesGroup>> commands();
  ResourceTables* tables_;
};

}  // namespace velmora::shell::groups
