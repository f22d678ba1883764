#include "velmora/shell/app_group.hpp"

#include "velmora/shell/shell_version.hpp"

namespace velmora::shell {

// Its initialisation step has nothing to prepare.
AppGroup::AppGroup(AppIdentity identity)
    : HostOperationGroup("app", [](const ApplicationHandle&) -> std::expected<void, std::string> { return {}; }),
      identity_(std::move(identity)) {}

CommandOutcome AppGroup::handle_command(const CommandCall& call) {
  using nlohmann::json;
  if (call.command == "version") return Payload{json(identity_.version)};
  if (call.command == "name") return Payload{json(identity_.name)};
  if (call.command == "shell_version") return Payload{json(std::string(casement_version()))};
  if (call.command == "identifier") return Payload{json(identity_.identifier)};
  // This build is never packaged into an installer bundle.
  if (call.command == "bundle_type") return Payload{json(nullptr)};
  // The shell can open more windows than the one this application defines.
  if (call.command == "supports_multiple_windows") return Payload{json(true)};
  return NoSuchCommand{};
}

}  // namespace velmora::shell
