#pragma once
// The front-end address the program opens: a setting of the build
// (VELMORA_FRONT_END_URL), a constant. The library's definition is weak so
// that the test build of the program can open the page server of the test
// that started it instead, by defining its own.

#include <string_view>

namespace velmora::definition {

std::string_view production_front_end_url();

}  // namespace velmora::definition
