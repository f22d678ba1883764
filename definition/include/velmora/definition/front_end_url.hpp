#pragma once
// The production front-end address: a setting of the build
// (VELMORA_FRONT_END_URL). The library's definition is weak so that a test
// program can open a loopback server instead by defining its own.

namespace velmora::definition {

extern const char production_front_end_url[];

}  // namespace velmora::definition
