#pragma once
// A failure told by its message alone: what the readers of outside input and
// the runtime answer with. Each names it after what it reads.

#include <string>

namespace velmora::base {

struct MessageError {
  std::string message;  // what failed, e.g. "invalid IPv6 address"
  std::string describe() const { return message; }
};

}  // namespace velmora::base
