/*
 * Holds a named group's one-time initialization step and the application handle from its latest
 * initialize. The step runs on the first initialize call that finds one; later calls only update
 * the handle.
 */
#include "velmora/shell/groups/host_operation_group.hpp"

#include <fmt/format.h>

namespace velmora::shell::groups {

HostOperationGroup::HostOperationGroup(std::string name, InitializationStep step)
    : name_(std::move(name)), step_(std::move(step)) {}

std::expected<void, std::string> HostOperationGroup::initialize(const ApplicationHandle& application,
                                                                const nlohmann::json& setting) {
  application_ = application;
  if (!step_) return {};
  // Only a group whose step is still pending checks its setting, and then only null passes. Once
  // the step has run, or if there never was one, any setting is accepted unchecked.
  if (!setting.is_null())
    return std::unexpected(
        fmt::format("invalid setting plugins.{}: this group takes no settings, found {}", name_, setting.type_name()));
  // The step is moved out and cleared before it runs, so it runs at most once even when it fails.
  // A later initialize then returns success.
  auto step = std::move(step_);
  step_ = nullptr;
  return step(application);
}

}  // namespace velmora::shell::groups
