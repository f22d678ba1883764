#pragma once
// A host-operation group that failed to initialize.

#include <string>

namespace velmora::shell::groups {

struct GroupInitializationError {
  std::string group;
  std::string text;

  // GroupInitialization("<group>", "<text>")
  std::string debug_form() const;
  std::string describe() const;
};

}  // namespace velmora::shell::groups
