#pragma once
// The "app" group: what the page may learn about the application.

#include <string>

#include "velmora/shell/host_operation_group.hpp"

namespace velmora::shell {

// The application's identity, as the build hands it over.
struct AppIdentity {
  std::string name;        // the package description's name
  std::string version;     // the package description's version as text
  std::string identifier;  // the configuration's identifier
};

class AppGroup final : public HostOperationGroup {
 public:
  explicit AppGroup(AppIdentity identity);
  CommandOutcome handle_command(const CommandCall& call) override;

 private:
  AppIdentity identity_;
};

}  // namespace velmora::shell
