// Web-address parser: whatever parses, with a base or without, has an href
// that parses again to itself, with the same origin; a tuple origin's own
// text parses to that origin again.
// Input: the address, then optionally a newline and the base address.

#include "support/fuzz_property.hpp"
#include "velmora/base/web_address.hpp"

namespace {

using velmora::base::WebAddress;
using velmora::fuzz::require;

void check_stable(const WebAddress& address) {
  const auto again = WebAddress::parse(address.href());
  require(again.has_value(), "an href parses");
  require(again->href() == address.href(), "an href parses to itself");
  const velmora::base::Origin origin = address.origin();
  require(again->origin().serialize() == origin.serialize(), "a re-parsed href keeps its origin");
  if (origin.opaque) return;
  const auto from_origin = WebAddress::parse(origin.serialize());
  require(from_origin.has_value(), "a tuple origin's text parses");
  require(from_origin->origin().serialize() == origin.serialize(), "a tuple origin's text gives that origin");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [input, base_text] = velmora::fuzz::split_first_line(velmora::fuzz::as_text(data, size));
  if (const auto alone = WebAddress::parse(input)) check_stable(*alone);
  if (!base_text) return 0;

  const auto base = WebAddress::parse(*base_text);
  const auto against_text = WebAddress::parse(input, *base_text);
  if (!base) {
    require(!against_text, "a base that does not parse fails the parse");
    return 0;
  }
  const auto against_base = WebAddress::parse(input, &*base);
  require(against_base.has_value() == against_text.has_value(), "a base as text or parsed gives the same outcome");
  if (!against_base) return 0;
  require(against_base->href() == against_text->href(), "a base as text or parsed gives the same address");
  check_stable(*against_base);
  return 0;
}
