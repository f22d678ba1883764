#pragma once
// The registered host-operation groups in registration order, one per name,
// behind one lock.

#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "velmora/platform/poisoning_mutex.hpp"
#include "velmora/shell/bridge/call_router.hpp"
#include "velmora/shell/groups/application_handle.hpp"
#include "velmora/shell/groups/group_initialization_error.hpp"
#include "velmora/shell/groups/host_operation_group.hpp"

namespace velmora::shell::groups {

// Group name -> its setting; a missing entry counts as null.
using PluginSettings = std::unordered_map<std::string, nlohmann::json>;

class GroupStore final : public bridge::CallRouter {
 public:
  // Initializes the group under the store's lock; on success it replaces any
  // group of the same name and goes to the end. On failure the group is
  // released and the store is unchanged.
  std::expected<void, GroupInitializationError> register_group(std::unique_ptr<HostOperationGroup> group,
                                                               const ApplicationHandle& application,
                                                               const PluginSettings& settings);

  // Initializes every group again, in order, stopping at the first failure.
  // Steps already consumed do not run again. A store whose lock a failing
  // holder left behind is a fatal stop ("poisoned plugin store").
  std::expected<void, GroupInitializationError> initialize_all(const ApplicationHandle& application,
                                                               const PluginSettings& settings);

  // The first group of that name. Shared, so a call in flight keeps its group
  // alive without holding the store's lock while the command runs.
  std::shared_ptr<HostOperationGroup> find(std::string_view name) const;

  // The named group's answer to the call, outside the store's lock.
  std::optional<bridge::CommandOutcome> dispatch(std::string_view group,
                                                 const bridge::CommandCall& call) const override;
  std::optional<bridge::CommandIntake> intake(std::string_view group, std::string_view command) const override;

  std::vector<std::string> names() const;

  // Every group's page script in store order, each wrapped in its own scope.
  std::vector<PageScript> page_scripts() const;

 private:
  mutable platform::PoisoningMutex lock_;
  std::vector<std::shared_ptr<HostOperationGroup>> groups_;
};

}  // namespace velmora::shell::groups
