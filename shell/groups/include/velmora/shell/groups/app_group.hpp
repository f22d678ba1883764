#pragma once
// The "app" group: what the page may learn about the application.

#include <string>

#include "velmora/shell/groups/host_operation_group.hpp"

namespace velmora::shell::groups {

// The application's identity, as the build hands it over.
struct AppIdentity {
  std::string name;        // the package description's name
  std::string version;     // the package description's version as text
  std::string identifier;  // the configuration's identifier
};

class AppGroup final : public TableGroup<AppGroup> {
 public:
  explicit AppGroup(AppIdentity identity);

 private:
  friend TableGroup<AppGroup>;
  static std::span<const GroupCommand<AppGroup>> commands();
  AppIdentity identity_;
};

}  // namespace velmora::shell::groups
