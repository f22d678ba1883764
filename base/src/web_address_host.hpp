#pragma once
// Host parsing: bracketed IPv6, opaque hosts of non-special schemes, and
// domains (which may turn out to be IPv4 addresses).

#include <expected>
#include <string>
#include <string_view>

#include "velmora/base/web_address.hpp"

namespace velmora::base::web_address {

struct ParsedHost {
  HostKind kind = HostKind::Empty;
  std::string serialized;
};

// Code points, or bytes when the address is ASCII.
std::expected<ParsedHost, WebAddressError> parse_host(std::u32string_view input, bool is_opaque);
std::expected<ParsedHost, WebAddressError> parse_host(std::string_view ascii, bool is_opaque);

}  // namespace velmora::base::web_address
