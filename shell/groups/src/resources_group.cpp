#include "velmora/shell/groups/resources_group.hpp"

#include <fmt/format.h>

#include "velmora/shell/groups/command_arguments.hpp"

namespace velmora::shell::groups {

ResourcesGroup::ResourcesGroup(ResourceTables& tables) : HostOperationGroup("resources"), tables_(&tables) {}

bridge::CommandOutcome ResourcesGroup::handle_command(const bridge::CommandCall& call) {
  if (call.command != "close") return bridge::NoSuchCommand{};
  auto arguments = CommandArguments::of(name(), call);
  if (!arguments) return arguments.error();
  auto rid = arguments->u32("rid");
  if (!rid) return rid.error();
  auto table = tables_->find(call.caller.webview_label);
  if (!table || !table->remove(*rid)) return arguments->error(fmt::format("resource id {} not found", *rid));
  return bridge::Payload{nlohmann::json(nullptr)};
}

}  // namespace velmora::shell::groups
