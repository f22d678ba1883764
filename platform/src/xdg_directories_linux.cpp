/*
 * Resolves the user's XDG folders: a variable holding an absolute path wins, otherwise a fixed
 * folder below the home folder is used. The home folder comes from HOME, then from the password
 * database entry of the real user id. Each result is either a path or an error text, and an error
 * from home() passes unchanged through every function built on it.
 */
#include "velmora/platform/xdg_directories.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "user_dirs_file.hpp"

namespace velmora::platform::xdg {
namespace {

// Relative values are invalid by the convention and are ignored.
std::optional<std::string> absolute_variable(const char* name) {
  const char* value = std::getenv(name);
  // A relative value counts as unset, so XDG_CONFIG_HOME=cfg falls back exactly as an absent
  // variable does.
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return std::string(value);
}

std::optional<std::string> password_database_home() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when the limit is indeterminate; the buffer then takes 16384 bytes.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A zero return with found still null means the user id has no entry; a relative pw_dir is
  // rejected like a relative HOME.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr || found->pw_dir[0] != '/')
    return std::nullopt;
  return std::string(found->pw_dir);
}

Folder variable_or_below_home(const char* variable, std::string_view below_home) {
  if (auto value = absolute_variable(variable)) return *value;
  auto base = home();
  if (!base) return base;
  // E.g. XDG_DATA_HOME unset and HOME=/home/u gives /home/u/.local/share.
  return fmt::format("{}/{}", *base, below_home);
}

}  // namespace

Folder home() {
  if (auto value = absolute_variable("HOME")) return *value;
  if (auto value = password_database_home()) return *value;
  return std::unexpected(std::string("HOME is not set and the password database has no home folder for this user"));
}

Folder config_home() { return variable_or_below_home("XDG_CONFIG_HOME", ".config"); }
Folder data_home() { return variable_or_below_home("XDG_DATA_HOME", ".local/share"); }
Folder cache_home() { return variable_or_below_home("XDG_CACHE_HOME", ".cache"); }
Folder bin_home() { return variable_or_below_home("XDG_BIN_HOME", ".local/bin"); }

Folder runtime_dir() {
  if (auto value = absolute_variable("XDG_RUNTIME_DIR")) return *value;
  return std::unexpected(std::string("XDG_RUNTIME_DIR is not set to an absolute path"));
}

Folder user_dir(std::string_view entry) {
  auto base = home();
  if (!base) return base;
  auto config = config_home();
  if (!config) return config;
  const std::string file = *config + "/user-dirs.dirs";
  std::ifstream stream(file, std::ios::binary);
  // The file is read on every call; a missing file leaves the content empty, so the map is empty
  // and only the DESKTOP default below can still succeed.
  const std::string content(std::istreambuf_iterator<char>(stream), {});
  const auto folders = parse_user_dirs(content, *base);
  if (auto it = folders.find(entry); it != folders.end()) return it->second;
  if (entry == "DESKTOP") return *base + "/Desktop";
  return std::unexpected(fmt::format("{} has no XDG_{}_DIR entry", file, entry));
}

}  // namespace velmora::platform::xdg
