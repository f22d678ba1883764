#include "velmora/shell/groups/app_group.hpp"

#include "velmora/shell/groups/shell_version.hpp"

namespace velmora::shell::groups {

// Its initialization step has nothing to prepare.
AppGroup::AppGroup(AppIdentity identity)
    : TableGroup("app", [](const ApplicationHandle&) -> std::expected<void, std::string> { return {}; }),
      identity_(std::move(identity)) {}

std::span<const GroupCommand<AppGroup>> AppGroup::commands() {
  using nlohmann::json;
  using Call = const bridge::CommandCall&;
  static constexpr GroupCommand<AppGroup> table[] = {
      {"version",
       [](AppGroup& g, Call) -> bridge::CommandOutcome { return bridge::Payload{json(g.identity_.version)}; }},
      {"name", [](AppGroup& g, Call) -> bridge::CommandOutcome { return bridge::Payload{json(g.identity_.name)}; }},
      {"shell_version",
       [](AppGroup&, Call) -> bridge::CommandOutcome {
         return bridge::Payload{json(std::string(casement_version()))};
       }},
      {"identifier",
       [](AppGroup& g, Call) -> bridge::CommandOutcome { return bridge::Payload{json(g.identity_.identifier)}; }},
      // This build is never packaged into an installer bundle.
      {"bundle_type", [](AppGroup&, Call) -> bridge::CommandOutcome { return bridge::Payload{json(nullptr)}; }},
      // The shell can open more windows than the one this application defines.
      {"supports_multiple_windows",
       [](AppGroup&, Call) -> bridge::CommandOutcome { return bridge::Payload{json(true)}; }},
  };
  return table;
}

}  // namespace velmora::shell::groups
