/*
 * Keeps the shell's host operation groups in one list guarded by a poisoning mutex, and routes
 * commands, intake lookups and page scripts to groups by name. register_group initializes a group
 * with the plugin setting under its own name before storing it, and replaces any stored group of
 * that name. initialize_all runs initialization again over every stored group and stops at the
 * first failure. Lookups copy a shared pointer out under the lock, so a group's command handler
 * runs with the store unlocked.
 */
#include "velmora/shell/groups/group_store.hpp"

#include <algorithm>

#include "velmora/platform/fatal_stop.hpp"

namespace velmora::shell::groups {
namespace {

// A missing setting becomes a null JSON value, which a group reads as no setting given.
nlohmann::json setting_of(const PluginSettings& settings, const std::string& name) {
  auto it = settings.find(name);
  return it == settings.end() ? nlohmann::json() : it->second;
}

}  // namespace

std::expected<void, GroupInitializationError> GroupStore::register_group(std::unique_ptr<HostOperationGroup> group,
                                                                         const ApplicationHandle& application,
                                                                         const PluginSettings& settings) {
  std::shared_ptr<HostOperationGroup> candidate(std::move(group));  // released after the lock on failure
  platform::PoisoningMutex::Guard guard(lock_);
  const std::string& name = candidate->name();
  // A failed initialization returns before the list is touched, so the store keeps its old
  // contents and the error carries the group's name.
  if (auto initialized = candidate->initialize(application, setting_of(settings, name)); !initialized)
    return std::unexpected(GroupInitializationError{name, initialized.error()});
  // The old group of that name is dropped only after the new one has initialized, so a failed
  // re-registration keeps the old one. The new group goes to the end, which sets the order used by
  // names() and page_scripts().
  std::erase_if(groups_, [&](const auto& g) { return g->name() == name; });
  groups_.push_back(std::move(candidate));
  return {};
}

std::expected<void, GroupInitializationError> GroupStore::initialize_all(const ApplicationHandle& application,
                                                                         const PluginSettings& settings) {
  platform::PoisoningMutex::Guard guard(lock_);
  // If a previous holder of the lock failed while holding it, the process ends through fatal_stop
  // before any group is initialized.
  if (guard.poisoned()) {
    platform::fatal_stop(
        "poisoned plugin store: LockPoisoned(\"a holder of the group store's lock failed while holding it\")");
  }
  // Groups initialize in list order. The first failure returns at once, and the groups after it
  // are not initialized by this call.
  for (const auto& group : groups_) {
    if (auto initialized = group->initialize(application, setting_of(settings, group->name())); !initialized)
      return std::unexpected(GroupInitializationError{group->name(), initialized.error()});
  }
  return {};
}

// The result is shared, so the group stays alive for the caller even if register_group replaces it
// in the list meanwhile.
std::shared_ptr<HostOperationGroup> GroupStore::find(std::string_view name) const {
  platform::PoisoningMutex::Guard guard(lock_);
  auto it = std::find_if(groups_.begin(), groups_.end(), [&](const auto& g) { return g->name() == name; });
  return it == groups_.end() ? nullptr : *it;
}

std::optional<bridge::CommandOutcome> GroupStore::dispatch(std::string_view group,
                                                           const bridge::CommandCall& call) const {
  // find has already released the lock when handle_command runs, so no store lock is held during
  // the handler.
  auto found = find(group);
  // nullopt only means that no group has this name. A group's own failures come back inside the
  // CommandOutcome.
  if (!found) return std::nullopt;
  return found->handle_command(call);
}

std::optional<bridge::CommandIntake> GroupStore::intake(std::string_view group, std::string_view command) const {
  auto found = find(group);
  return found ? found->intake(command) : std::nullopt;
}

std::vector<std::string> GroupStore::names() const {
  platform::PoisoningMutex::Guard guard(lock_);
  std::vector<std::string> names;
  for (const auto& g : groups_) names.push_back(g->name());
  return names;
}

std::vector<PageScript> GroupStore::page_scripts() const {
  platform::PoisoningMutex::Guard guard(lock_);
  std::vector<PageScript> scripts;
  // Groups without a page script are skipped. The rest keep registration order.
  for (const auto& g : groups_)
    if (auto script = g->page_script()) scripts.push_back(std::move(*script));
  return scripts;
}

}  // namespace velmora::shell::groups
