/*
 * Resolves a configured runtime folder against the folder holding the executable, folding "." and
 * ".." by text alone without touching the file system.
 */
#include "velmora/shell/application/runtime_folder.hpp"

#include <vector>

namespace velmora::shell::application {

namespace {

// A ".." with nothing left to remove is dropped rather than climbing past the root, and empty
// parts from doubled or trailing slashes are skipped. For example, "/opt/app/../../../x" gives
// "/x".
std::filesystem::path normalize(const std::filesystem::path& joined) {
  std::vector<std::filesystem::path> names;
  for (const auto& part : joined.relative_path()) {
    if (part == "." || part.empty()) continue;
    if (part == "..") {
      if (!names.empty()) names.pop_back();
      continue;
    }
    names.push_back(part);
  }
  std::filesystem::path result = joined.root_path();
  for (const auto& name : names) result /= name;
  return result;
}

}  // namespace

std::optional<std::filesystem::path> fixed_runtime_folder(const std::optional<std::filesystem::path>& executable,
                                                          const std::filesystem::path& configured) {
  // Gives nothing when there is no executable path, it has no parent, or it is its own parent, as
  // "/" is.
  if (!executable || !executable->has_parent_path() || executable->parent_path() == *executable) {
    return std::nullopt;
  }
  // operator/ already lets an absolute path replace the folder.
  return normalize(executable->parent_path() / configured);
}

}  // namespace velmora::shell::application
