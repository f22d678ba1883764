/*
 * Counts an Origin header as local when its scheme, host and port equal those of the front-end
 * address or the asset address. Every other origin counts as remote.
 */
#include "velmora/shell/bridge/origin_classification.hpp"

namespace velmora::shell::bridge {
namespace {

bool same_scheme_host_port(const base::WebAddress& a, const base::WebAddress& b) {
  // Ports are compared through port_or_known_default, so an omitted port and the scheme's default
  // port count as equal.
  return a.scheme() == b.scheme() && a.host() == b.host() && a.port_or_known_default() == b.port_or_known_default();
}

}  // namespace

definition::OriginKind classify_origin(std::string_view origin_header, const base::WebAddress& front_end_address,
                                       const base::WebAddress& asset_address) {
  auto origin = base::WebAddress::parse(origin_header);
  // An origin that does not parse, or has no host, counts as remote rather than failing.
  if (!origin || !origin->host()) return definition::OriginKind::Remote;
  if (same_scheme_host_port(*origin, front_end_address) || same_scheme_host_port(*origin, asset_address))
    return definition::OriginKind::Local;
  return definition::OriginKind::Remote;
}

}  // namespace velmora::shell::bridge
