#include "velmora/shell/application/builtin_groups.hpp"

#include <fmt/format.h>

#include "velmora/shell/app_group.hpp"
#include "velmora/shell/groups/image_group.hpp"
#include "velmora/shell/groups/path_group.hpp"
#include "velmora/shell/groups/resources_group.hpp"

namespace velmora::shell {

std::expected<void, GroupInitializationError> register_builtin_groups(Application& application) {
  auto& manager = *application.manager;
  auto register_group = [&](std::unique_ptr<HostOperationGroup> group) {
    return manager.groups.register_group(std::move(group), application.handle, manager.config.pluginSettings);
  };
  const AppIdentity identity{
      .name = manager.package.name,
      .version = manager.package.version.to_string(),
      .identifier = manager.config.identifier,
  };
  // Each group is made only once the one before it is in.
  std::expected<void, GroupInitializationError> result =
      register_group(std::make_unique<PathGroup>(manager.state, manager.config.identifier));
  if (result) result = register_group(std::make_unique<AppGroup>(identity));
  if (result) result = register_group(std::make_unique<ResourcesGroup>(manager.resources));
  if (result) result = register_group(std::make_unique<ImageGroup>(manager.resources));
  return result;
}

}  // namespace velmora::shell
