#pragma once
// The user's folders by the XDG base-directory and user-dirs conventions.
// Each answers the folder, or the reason it is unknown.

#include <expected>
#include <string>
#include <string_view>

namespace velmora::platform::xdg {

using Folder = std::expected<std::string, std::string>;

Folder home();         // HOME, else the password database
Folder config_home();  // XDG_CONFIG_HOME, else ~/.config
Folder data_home();    // XDG_DATA_HOME, else ~/.local/share
Folder cache_home();   // XDG_CACHE_HOME, else ~/.cache
Folder bin_home();     // XDG_BIN_HOME, else ~/.local/bin
Folder runtime_dir();  // XDG_RUNTIME_DIR; nothing stands in for it
// An entry of <config_home>/user-dirs.dirs ("MUSIC", "DESKTOP", ...). Only
// the desktop has a stand-in, ~/Desktop.
Folder user_dir(std::string_view entry);

}  // namespace velmora::platform::xdg
