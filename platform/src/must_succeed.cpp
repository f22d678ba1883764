#include "velmora/platform/must_succeed.hpp"

#include "velmora/platform/fatal_stop.hpp"

#include <string>

namespace velmora::platform {

// Every failed must-succeed conversion reports this one position, so only the
// error's description tells which conversion failed.
void fail_must_succeed(std::string_view description) {
  fatal_stop_at("a result that had to succeed held an error: " + std::string(description), "src/lib", 14, 10);
}

}  // namespace velmora::platform
