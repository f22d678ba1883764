// The test build of the program opens a loopback page server instead of the
// production front end; everything else is the real program.

#include "velmora/definition/front_end_url.hpp"

namespace velmora::definition {

extern const char production_front_end_url[] = VELMORA_LOOPBACK_FRONT_END_URL;

}  // namespace velmora::definition
