#pragma once
// The user's own folders as xdg-user-dirs records them in user-dirs.dirs:
// shell-style lines  XDG_DESKTOP_DIR="$HOME/Desktop"  whose value is either
// "$HOME/..." or an absolute path.

#include <map>
#include <string>
#include <string_view>

namespace velmora::platform {

// Entry name ("DESKTOP", "MUSIC", ...) -> absolute folder. Lines that do not
// have the form above are skipped; a later line for a name wins, as when the
// shell sources the file.
std::map<std::string, std::string, std::less<>> parse_user_dirs(std::string_view content, std::string_view home);

}  // namespace velmora::platform
