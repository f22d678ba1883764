#pragma once
// Serves the shell's own asset address from the front-end asset set.

#include <optional>
#include <string>

#include "velmora/assets/front_end_asset_set.hpp"
#include "velmora/definition/app_config.hpp"
#include "velmora/shell/runtime/ipc_message.hpp"

namespace velmora::shell::application {

// Tries the path, then path + ".html", path + "/index.html" and
// "index.html"; nothing found is a 404. A found page carries the configured
// content-security policy, if there is one, with the page's script and style
// hashes added.
runtime::IpcResponse respond_with_asset(const assets::AssetProvider& assets,
                                        const std::optional<definition::ContentSecurityPolicy>& policy,
                                        const std::string& path);

}  // namespace velmora::shell::application
