#include "velmora/definition/build_constants.hpp"

#ifndef VELMORA_FRONT_END_URL
#error "VELMORA_FRONT_END_URL must be defined by the build"
#endif

namespace velmora::definition {

BuildConstants BuildConstants::production() {
  return BuildConstants{
      .development_url = "http://localhost:5173/",
      .front_end_url = VELMORA_FRONT_END_URL,
      .version = "1.0.0",
      .window_pattern = "main",
  };
}

}  // namespace velmora::definition
