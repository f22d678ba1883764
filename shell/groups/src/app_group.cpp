#include "velmora/shell/groups/app_group.hpp"

#include "velmora/shell/groups/shell_version.hpp"

namespace velmora::shell::groups {

// Its initialisation step has nothing to prepare.
AppGroup::AppGroup(AppIdentity identity)
    : HostOperationGroup("app", [](const ApplicationHandle&) -> std::expected<void, std::string> { return {}; }),
      identity_(std::move(identity)) {}

bridge::CommandOutcome AppGroup::handle_command(const bridge::CommandCall& call) {
  using nlohmann::json;
  if (call.command == "version") return bridge::Payload{json(identity_.version)};
  if (call.command == "name") return bridge::Payload{json(identity_.name)};
  if (call.command == "shell_version") return bridge::Payload{json(std::string(casement_version()))};
  if (call.command == "identifier") return bridge::Payload{json(identity_.identifier)};
  // This build is never packaged into an installer bundle.
  if (call.command == "bundle_type") return bridge::Payload{json(nullptr)};
  // The shell can open more windows than the one this application defines.
  if (call.command == "supports_multiple_windows") return bridge::Payload{json(true)};
  return bridge::NoSuchCommand{};
}

}  // namespace velmora::shell::groups
