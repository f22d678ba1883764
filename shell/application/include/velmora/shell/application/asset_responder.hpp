#pragma once
// Serves the shell's own asset address from the front-end asset set.

#include <string>

#include "velmora/assets/front_end_asset_set.hpp"
#include "velmora/shell/ipc_message.hpp"

namespace velmora::shell {

// Tries the path, then path + ".html", path + "/index.html" and
// "index.html"; a found page's script and style hashes join its
// content-security policy. Nothing found is a 404.
IpcResponse respond_with_asset(const assets::AssetProvider& assets, const std::string& path);

}  // namespace velmora::shell
