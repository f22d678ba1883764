/*
 * Supplies the production build constants. The front-end address comes from a macro the build must
 * define, or compilation stops.
 */
#include "velmora/definition/build_constants.hpp"
#include "velmora/definition/front_end_url.hpp"

#ifndef VELMORA_FRONT_END_URL
#error "VELMORA_FRONT_END_URL must be defined by the build"
#endif

namespace velmora::definition {

// Weak, so another definition linked into the program replaces this one.
__attribute__((weak)) std::string_view production_front_end_url() { return VELMORA_FRONT_END_URL; }

BuildConstants BuildConstants::production() {
  return BuildConstants{
      .development_url = "http://localhost:5173/",
      .front_end_url = production_front_end_url(),
      .version = "1.0.0",
      .window_pattern = "main",
  };
}

}  // namespace velmora::definition
