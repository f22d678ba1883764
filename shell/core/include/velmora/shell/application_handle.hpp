#pragma once
// The shell's handle on the application, as the groups receive it at every
// initialisation. The build fills it; the groups keep it opaque.

#include <memory>

namespace velmora::shell {

class ApplicationManager;  // assembled by the build

struct ApplicationHandle {
  std::shared_ptr<ApplicationManager> manager;
};

}  // namespace velmora::shell
