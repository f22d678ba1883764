#pragma once
// Makes menu entries from the options a page gives `new`: id, text,
// enabled, checked, accelerator, icon, items and, for a predefined item,
// item. Entries listed in `items` are either option objects with a "kind",
// made here too, or resource ids of entries the web view already has.

#include <expected>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "velmora/shell/groups/menu_entry.hpp"
#include "velmora/shell/groups/resource_table.hpp"

namespace velmora::shell::groups {

struct MenuBuild {
  const ResourceTable* table = nullptr;  // the caller's, for ids in `items`; may be null
  std::string application_name;
  // Every entry made, the first one first; none is in a table yet.
  std::vector<std::shared_ptr<MenuEntry>> made;
};

std::expected<std::shared_ptr<MenuEntry>, std::string> make_menu_entry(MenuEntry::Kind kind,
                                                                       const nlohmann::json& options, MenuBuild& build);

// A menu id for an entry the page named none for: "1", "2", ... per process.
std::string next_menu_item_id();

// The entries behind resource ids: every id must name a menu entry of the table.
std::expected<std::vector<std::shared_ptr<MenuEntry>>, std::string> menu_entries_of(const nlohmann::json& ids,
                                                                                    const ResourceTable* table);

}  // namespace velmora::shell::groups
