#pragma once
// Whether a call comes from the application's own front end.

#include <string_view>

#include "velmora/base/web_address.hpp"
#include "velmora/definition/access_check.hpp"

namespace velmora::shell::bridge {

// Local when the Origin header has the scheme, host and port (defaults
// applied) of one of the two addresses; anything unparseable is remote.
definition::OriginKind classify_origin(std::string_view origin_header, const base::WebAddress& front_end_address,
                                       const base::WebAddress& asset_address);

}  // namespace velmora::shell::bridge
