#pragma once
// The shell's handle on the application, as the groups receive it at every
// initialisation. The build fills it; the groups keep it opaque.

#include <memory>

namespace velmora::shell::application {
class ApplicationManager;  // assembled by the build
}

namespace velmora::shell::groups {

struct ApplicationHandle {
  std::shared_ptr<application::ApplicationManager> manager;
};

}  // namespace velmora::shell::groups
