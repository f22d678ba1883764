/*
 * Serves the "resources" command group. Its one command, close, removes a resource id from the
 * table of the calling web view.
 */
#include "velmora/shell/groups/resources_group.hpp"

#include <fmt/format.h>

#include "velmora/shell/groups/command_arguments.hpp"

namespace velmora::shell::groups {

ResourcesGroup::ResourcesGroup(ResourceTables& tables) : TableGroup("resources"), tables_(&tables) {}

std::span<const GroupCommand<ResourcesGroup>> ResourcesGroup::commands() {
  static constexpr GroupCommand<ResourcesGroup> table[] = {
      {"close",
       [](ResourcesGroup& g, const bridge::CommandCall& call) -> bridge::CommandOutcome {
         auto arguments = CommandArguments::of(g.name(), call);
         if (!arguments) return arguments.error();
         auto rid = arguments->u32("rid");
         if (!rid) return rid.error();
         auto table = g.tables_->find(call.caller.webview_label);
         // A caller with no table at all and an id missing from its table get the same error, such
         // as "resource id 7 not found". A removed id answers null.
         if (!table || !table->remove(*rid)) return arguments->error(fmt::format("resource id {} not found", *rid));
         return bridge::Payload{nlohmann::json(nullptr)};
       }},
  };
  return table;
}

}  // namespace velmora::shell::groups
