#pragma once
// The "menu" group: menus, submenus and items that live in the calling web
// view's resource table; window menu bars and popups through the runtime's
// native menus; the menus shown as menu bars enter the menu stash, whose
// walk runs their accelerators. An activated item's id goes, through the
// loop, to the page channel registered for it in the MenuChannelTable.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "velmora/shell/groups/host_operation_group.hpp"
#include "velmora/shell/groups/listener_table.hpp"
#include "velmora/shell/groups/menu_entry.hpp"
#include "velmora/shell/groups/menu_stash.hpp"
#include "velmora/shell/groups/resource_table.hpp"
#include "velmora/shell/groups/shared_state_store.hpp"
#include "velmora/shell/runtime/runtime_menus.hpp"

namespace velmora::shell::groups {

struct MenuGroupParts {
  ResourceTables& resources;
  // Gets the MenuChannelTable at initialization; holds the ChannelDataQueue.
  SharedStateStore& state;
  MenuStash& stash;
  runtime::RuntimeMenus& menus;
  ListenerTable::ScriptRunner run_script;  // for the page channels
  std::string application_name;            // the About item's
};

class MenuGroup final : public TableGroup<MenuGroup> {
 public:
  explicit MenuGroup(MenuGroupParts parts);
  // A menu event: a check item changes state, then the id goes to its channel.
  void on_run_event(const AppRunEvent& event) override;

 private:
  friend TableGroup<MenuGroup>;
  static std::span<const GroupCommand<MenuGroup>> commands();
  bridge::CommandOutcome make(const bridge::CommandCall& call);
  bridge::CommandOutcome make_default(const bridge::CommandCall& call);
  bridge::CommandOutcome change_items(const bridge::CommandCall& call);
  bridge::CommandOutcome list_items(const bridge::CommandCall& call);
  bridge::CommandOutcome get(const bridge::CommandCall& call);
  bridge::CommandOutcome popup(const bridge::CommandCall& call);
  bridge::CommandOutcome set_as_menu(const bridge::CommandCall& call, bool for_application);
  bridge::CommandOutcome item_state(const bridge::CommandCall& call);

  // Puts made entries into the caller's table and registers their channel.
  nlohmann::json keep(const bridge::CommandCall& call, std::vector<std::shared_ptr<MenuEntry>> made,
                      std::optional<std::uint32_t> channel);
  // Shows every menu bar again after a change. Call without the lock.
  void refresh_shown();
  void stash_shown();

  MenuGroupParts parts_;
  std::shared_ptr<std::mutex> lock_ = std::make_shared<std::mutex>();
  // Guarded by lock_:
  std::map<std::string, std::shared_ptr<MenuEntry>, std::less<>> window_menus_;
  std::shared_ptr<MenuEntry> app_menu_;
  std::vector<std::weak_ptr<MenuEntry>> check_items_;
  std::vector<std::string> stashed_ids_;
};

}  // namespace velmora::shell::groups
