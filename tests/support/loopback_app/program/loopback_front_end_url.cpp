// The test build of the program opens the page server of the test that
// started it: the test gives its address in VELMORA_TEST_FRONT_END_URL.
// Everything else is the real program, which reads no such setting.

#include <fmt/format.h>

#include <cstdlib>
#include <string>

#include "velmora/base/web_address.hpp"
#include "velmora/definition/front_end_url.hpp"
#include "velmora/platform/fatal_stop.hpp"

namespace velmora::definition {

std::string_view production_front_end_url() {
  // A copy: the start-up sets variables of its own while other threads run.
  static const std::string address = [] {
    const char* value = std::getenv("VELMORA_TEST_FRONT_END_URL");
    if (value == nullptr || *value == '\0')
      platform::fatal_stop(
          "VELMORA_TEST_FRONT_END_URL is not set: the test build of the program opens the front end "
          "its test serves, at the address given there");
    if (!base::WebAddress::parse(value))
      platform::fatal_stop(fmt::format("VELMORA_TEST_FRONT_END_URL is no web address: \"{}\"", value));
    return std::string(value);
  }();
  return address;
}

}  // namespace velmora::definition
