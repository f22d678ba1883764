#pragma once
// The basic URL parser's state machine, without state overrides (nothing
// here edits an address in place).

#include <expected>
#include <string>
#include <string_view>

#include "velmora/base/web_address.hpp"

namespace velmora::base {

class WebAddressParser {
 public:
  static std::expected<WebAddress, WebAddressError> parse(std::string_view input, const WebAddress* base);
  // href from the components; also used by the parser itself.
  static std::string serialize(const WebAddress& address);

 private:
  // Over bytes when the input is ASCII, as nearly every address is, and
  // over code points otherwise.
  template <class Unit>
  static std::expected<WebAddress, WebAddressError> parse_code_points(std::basic_string_view<Unit> input,
                                                                      const WebAddress* base);
};

}  // namespace velmora::base
