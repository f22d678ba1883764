#pragma once
// The "path" group: the user's and the application's folders, and path rules
// on text ('/' separated, as on POSIX systems). No command touches a file.
//
//   resolve_directory {directory, path?} -> the folder, joined with `path`
//       (relative) when given. `directory` names one of:
//         audio, desktop, document, download, picture, public, template,
//         video      the user's folders from user-dirs.dirs; only desktop
//                    falls back, to ~/Desktop
//         home, cache, config, data, localData (= data), executable
//         (~/.local/bin), font (<data>/fonts), runtime (XDG_RUNTIME_DIR,
//         no fallback), temp
//         appConfig, appData, appLocalData, appCache: the base folder plus
//         the application identifier; appLog: <localData>/<identifier>/logs
//         resource   the folder holding the executable
//       A folder the system does not have is an error, never "".
//   resolve {paths}          -> absolute, against the working folder
//   normalize {path}, join {paths}, dirname {path}, extname {path},
//   basename {path, ext?}, is_absolute {path}

#include <string>

#include "velmora/shell/groups/host_operation_group.hpp"
#include "velmora/shell/groups/shared_state_store.hpp"

namespace velmora::shell::groups {

class PathGroup final : public TableGroup<PathGroup> {
 public:
  // Its initialization step files the path resolver in `store`.
  PathGroup(SharedStateStore& store, std::string app_identifier);

  // Tells the page the separator and the list delimiter.
  std::optional<PageScript> page_script() const override;

 private:
  friend TableGroup<PathGroup>;
  static std::span<const GroupCommand<PathGroup>> commands();
  bridge::CommandOutcome resolve_path(const bridge::CommandCall& call) const;
  // join with its list passed on as text that is not a plain list of strings.
  bridge::CommandOutcome join_from_model(const bridge::CommandCall& call) const;
  bridge::CommandOutcome resolve_directory(const bridge::CommandCall& call) const;

  SharedStateStore* store_;
  std::string app_identifier_;
};

}  // namespace velmora::shell::groups
