#include "velmora/base/must_succeed.hpp"

#include "velmora/base/fatal_stop.hpp"

#include <string>

namespace velmora {

// Every failed must-succeed conversion reports this one position, so only the
// error's description tells which conversion failed.
void fail_must_succeed(std::string_view description) {
  fatal_stop_at("a result that had to succeed held an error: " + std::string(description), "src/lib", 14, 10);
}

}  // namespace velmora
