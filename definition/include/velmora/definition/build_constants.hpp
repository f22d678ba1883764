#pragma once
// The constants the application definition converts at run time. Only tests
// hand in other values, to see a failing conversion stop the build.

#include <string_view>

namespace velmora::definition {

struct BuildConstants {
  std::string_view development_url;
  std::string_view front_end_url;
  std::string_view version;
  std::string_view window_pattern;

  // The values of this build; front_end_url comes from VELMORA_FRONT_END_URL.
  static BuildConstants production();
};

}  // namespace velmora::definition
