#pragma once
// Domain to ASCII, non-strict: UTS 46 non-transitional processing with the
// bidi and joiner rules, and with hyphen checks, STD3 rules and DNS length
// limits all off.

#include <optional>
#include <string>
#include <string_view>

namespace velmora::base::web_address {

// The ASCII form of a UTF-8 domain, or nothing when it is not a valid domain.
std::optional<std::string> domain_to_ascii(std::string_view domain);

}  // namespace velmora::base::web_address
