#pragma once
// The shell's handle on the application, as the groups receive it at every
// initialization. The build fills it; the groups keep it opaque.

#include <memory>

namespace velmora::shell::groups {

// The application's state as this layer sees it: the application manager
// implements it, so that the groups name nothing of the layer above. No group
// asks anything of it yet, so it has no operations.
class ApplicationState {
 public:
  virtual ~ApplicationState() = default;

 protected:
  ApplicationState() = default;
  ApplicationState(const ApplicationState&) = default;
  ApplicationState& operator=(const ApplicationState&) = default;
};

// Weak: the groups and records that keep it belong to the application
// manager, which what it owns must not keep alive.
struct ApplicationHandle {
  std::weak_ptr<ApplicationState> state;
};

}  // namespace velmora::shell::groups
