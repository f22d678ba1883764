/*
 * Implements WebAddress's public operations over the fields the parser fills. Both parse overloads
 * hand off to WebAddressParser; the one with a text base parses the base first and prefixes that
 * error. The getters derive the URL Standard's API strings, the serialized path and the origin
 * from the stored parts.
 */
#include "velmora/base/web_address.hpp"

#include <fmt/format.h>

#include "web_address_parser.hpp"
#include "web_address_schemes.hpp"

namespace velmora::base {

std::expected<WebAddress, WebAddressError> WebAddress::parse(std::string_view input, const WebAddress* base) {
  return WebAddressParser::parse(input, base);
}

std::expected<WebAddress, WebAddressError> WebAddress::parse(std::string_view input, std::string_view base) {
  auto parsed_base = WebAddressParser::parse(base, nullptr);
  if (!parsed_base) {
    return std::unexpected(WebAddressError{"invalid base address: " + parsed_base.error().message});
  }
  return WebAddressParser::parse(input, &*parsed_base);
}

std::optional<std::uint16_t> WebAddress::port_or_known_default() const {
  if (port_) return port_;
  return web_address::default_port(scheme_);
}

bool WebAddress::is_special() const { return web_address::is_special_scheme(scheme_); }

std::string WebAddress::pathname() const {
  if (opaque_path_) return opaque_path_text_;
  // Each segment is prefixed with '/', so segments {"a", ""} give "/a/", and no segments give "".
  std::string out;
  for (const std::string& segment : path_) {
    out += '/';
    out += segment;
  }
  return out;
}

Origin WebAddress::origin() const {
  if (scheme_ == "blob") {
    // A blob address takes the origin of the address it wraps, when that is web content.
    auto inner = WebAddressParser::parse(pathname(), nullptr);
    if (inner && (inner->scheme_ == "http" || inner->scheme_ == "https")) return inner->origin();
    return Origin{};
  }
  if (scheme_ == "http" || scheme_ == "https" || scheme_ == "ws" || scheme_ == "wss" || scheme_ == "ftp") {
    // A missing host becomes the empty string in the origin, and the port is taken as stored.
    return Origin{false, scheme_, host_.value_or(std::string()), port_};
  }
  return Origin{};
}

std::string WebAddress::protocol() const { return scheme_ + ":"; }

std::string WebAddress::host_and_port() const {
  if (!host_) return {};
  if (!port_) return *host_;
  return fmt::format("{}:{}", *host_, *port_);
}

std::string WebAddress::hostname() const { return host_.value_or(std::string()); }

std::string WebAddress::port_text() const { return port_ ? std::to_string(*port_) : std::string(); }

// An empty query and a missing one both give "", so this getter cannot tell them apart; hash()
// below works the same way.
std::string WebAddress::search() const { return query_ && !query_->empty() ? "?" + *query_ : std::string(); }

std::string WebAddress::hash() const { return fragment_ && !fragment_->empty() ? "#" + *fragment_ : std::string(); }

std::string Origin::serialize() const {
  if (opaque) return "null";
  if (port) return fmt::format("{}://{}:{}", scheme, host, *port);
  return fmt::format("{}://{}", scheme, host);
}

bool Origin::same_origin(const Origin& other) const {
  return !opaque && !other.opaque && scheme == other.scheme && host == other.host && port == other.port;
}

}  // namespace velmora::base
