#pragma once
// The content-security policy of a page the shell serves from its asset set:
// the configured policy, with the page's script and style hashes added.

#include <string>
#include <vector>

#include "velmora/assets/front_end_asset_set.hpp"
#include "velmora/definition/app_config.hpp"

namespace velmora::shell::application {

// Script hashes join "script-src", style hashes "style-src". A missing
// directive is made from "default-src", which it then overrides; with no
// "default-src" either, that kind is unrestricted and gets no directive.
std::string page_security_policy(const definition::ContentSecurityPolicy& configured,
                                 const std::vector<assets::CspHash>& hashes);

}  // namespace velmora::shell::application
