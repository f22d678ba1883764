/*
 * Serves the "menu" command group. It builds menu trees from page options, keeps each made entry
 * as a resource of the caller's web view, and edits and queries those trees. It also pops them up
 * and sets them as the application menu or a window menu through the runtime. One shared mutex
 * guards the trees and this group's records: the application menu, the window menus by label, weak
 * pointers to check items and the ids placed in the stash. Menus shown as bars go into the stash
 * so the key hook can match accelerators. After each change, the shown menus are rebuilt as native
 * menus and sent again. Activation events toggle check items and forward the item id to a channel
 * stored when the item was made.
 */
#include "velmora/shell/groups/menu_group.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "json_argument.hpp"
#include "menu_item_options.hpp"
#include "velmora/shell/bridge/channel_data_queue.hpp"
#include "velmora/shell/bridge/page_channel.hpp"
#include "velmora/shell/groups/command_arguments.hpp"
#include "velmora/shell/groups/image_resource.hpp"
#include "velmora/shell/groups/menu_accelerator.hpp"
#include "velmora/shell/groups/menu_channel_table.hpp"

namespace velmora::shell::groups {
namespace {

using Kind = MenuEntry::Kind;

// This is the triple pages get for an entry: its resource id, its own id and its kind's wire name.
nlohmann::json described(const MenuEntry& entry) {
  return nlohmann::json{{"rid", entry.rid}, {"id", entry.id}, {"kind", menu_kind_name(entry.kind)}};
}

// A menu bar in the stash: its accelerators answer the key hook's walk.
class StashedMenuBar final : public StashedMenu {
 public:
  // The wrapper shares the group's mutex, so the accelerator walk never sees a menu edit half
  // done.
  StashedMenuBar(std::shared_ptr<MenuEntry> menu, std::shared_ptr<std::mutex> lock, runtime::RuntimeMenus& menus)
      : menu_(std::move(menu)), lock_(std::move(lock)), menus_(&menus) {}

  bool activate_accelerator(const runtime::KeyPress& press) override {
    std::optional<std::string> id;
    {
      std::lock_guard guard(*lock_);
      id = find_accelerator_item(*menu_, press);
    }
    // activate_item runs after the lock is released.
    if (!id) return false;
    menus_->activate_item(*id);
    return true;
  }

 private:
  std::shared_ptr<MenuEntry> menu_;
  std::shared_ptr<std::mutex> lock_;
  runtime::RuntimeMenus* menus_;
};

nlohmann::json predefined(std::string_view item) { return {{"kind", "Predefined"}, {"item", item}}; }

nlohmann::json submenu(std::string_view text, nlohmann::json items) {
  return {{"kind", "Submenu"}, {"text", text}, {"items", std::move(items)}};
}

// The standard application menu of this desktop.
nlohmann::json default_menu_options() {
  return {
      {"items",
       {submenu("File", {predefined("CloseWindow"), predefined("Quit")}),
        submenu("Edit", {predefined("Undo"), predefined("Redo"), predefined("Separator"), predefined("Cut"),
                         predefined("Copy"), predefined("Paste"), predefined("Separator"), predefined("SelectAll")}),
        submenu("Window",
                {predefined("Minimize"), predefined("Maximize"), predefined("Separator"), predefined("CloseWindow")}),
        submenu("Help", {predefined("About")})}}};
}

}  // namespace

// The initialization step adds a MenuChannelTable to the shared state. keep and on_run_event look
// for it there.
MenuGroup::MenuGroup(MenuGroupParts parts)
    : TableGroup("menu",
                 [&state = parts.state](const ApplicationHandle&) -> std::expected<void, std::string> {
                   state.add(std::make_unique<MenuChannelTable>());
                   return {};
                 }),
      parts_(std::move(parts)) {}

std::span<const GroupCommand<MenuGroup>> MenuGroup::commands() {
  using Call = const bridge::CommandCall&;
  // Both handlers serve several commands and branch on call.command.
  constexpr auto change_items = [](MenuGroup& g, Call call) { return g.change_items(call); };
  constexpr auto item_state = [](MenuGroup& g, Call call) { return g.item_state(call); };
  // These place a menu in another desktop system's global menu; here there
  // is nothing to do.
  constexpr auto nothing_to_do = [](MenuGroup&, Call) -> bridge::CommandOutcome {
    return bridge::Payload{nlohmann::json(nullptr)};
  };
  static constexpr GroupCommand<MenuGroup> table[] = {
      {"new", [](MenuGroup& g, Call call) { return g.make(call); }},
      {"create_default", [](MenuGroup& g, Call call) { return g.make_default(call); }},
      {"append", change_items},
      {"prepend", change_items},
      {"insert", change_items},
      {"remove", change_items},
      {"remove_at", change_items},
      {"items", [](MenuGroup& g, Call call) { return g.list_items(call); }},
      {"get", [](MenuGroup& g, Call call) { return g.get(call); }},
      {"popup", [](MenuGroup& g, Call call) { return g.popup(call); }},
      {"set_as_app_menu", [](MenuGroup& g, Call call) { return g.set_as_menu(call, true); }},
      {"set_as_window_menu", [](MenuGroup& g, Call call) { return g.set_as_menu(call, false); }},
      {"set_as_windows_menu_for_nsapp", nothing_to_do},
      {"set_as_help_menu_for_nsapp", nothing_to_do},
      {"text", item_state},
      {"set_text", item_state},
      {"is_enabled", item_state},
      {"set_enabled", item_state},
      {"set_accelerator", item_state},
      {"is_checked", item_state},
      {"set_checked", item_state},
      {"set_icon", item_state},
  };
  return table;
}

// keep needs a non-empty made, because it answers with the rid and id of made's first entry.
nlohmann::json MenuGroup::keep(const bridge::CommandCall& call, std::vector<std::shared_ptr<MenuEntry>> made,
                               std::optional<std::uint32_t> channel) {
  auto table = parts_.resources.table_for(call.caller.webview_label);
  // Each made entry is added to the caller's table, and the new resource id is written into the
  // entry.
  for (const auto& entry : made) entry->rid = table->add(entry);
  if (channel) {
    auto& channels = parts_.state.get<MenuChannelTable>();
    auto& queue = parts_.state.get<bridge::ChannelDataQueue>();
    auto run = parts_.run_script;
    const std::string webview = call.caller.webview_label;
    for (const auto& entry : made)
      channels.set(entry->id, bridge::PageChannel(*channel, queue,
                                                  [run, webview](std::string script) { (void)run(webview, script); }));
  }
  {
    std::lock_guard guard(*lock_);
    // Check items are held weakly, and expired ones are purged before the new ones are added.
    std::erase_if(check_items_, [](const auto& weak) { return weak.expired(); });
    for (const auto& entry : made)
      if (entry->kind == Kind::Check) check_items_.push_back(entry);
  }
  return nlohmann::json::array({made.front()->rid, made.front()->id});
}

bridge::CommandOutcome MenuGroup::make(const bridge::CommandCall& call) {
  auto arguments = CommandArguments::of(name(), call);
  if (!arguments) return arguments.error();
  auto kind_name = arguments->string("kind");
  if (!kind_name) return kind_name.error();
  const auto kind = menu_kind_of(*kind_name);
  if (!kind)
    return arguments->error(fmt::format(
        "unknown menu kind \"{}\"; known are Menu, Submenu, MenuItem, Check, Icon and Predefined", *kind_name));
  std::optional<std::uint32_t> channel;
  // The handler is optional. Presence is tested on the raw JSON, so an absent or null handler is
  // fine, but one that is present must be a u32.
  if (json_argument(call, "handler") != nullptr) {
    auto handler = arguments->u32("handler");
    if (!handler) return handler.error();
    channel = *handler;
  }
  const auto* options = json_argument(call, "options");
  // find may return an empty pointer, and the build then gets a null table.
  auto table = parts_.resources.find(call.caller.webview_label);
  MenuBuild build{.table = table.get(), .application_name = parts_.application_name, .made = {}};
  {
    std::lock_guard guard(*lock_);
    // The tree is built under the lock. On failure nothing reaches keep, so no resource ids are
    // given out.
    auto made = make_menu_entry(*kind, options ? *options : nlohmann::json(nullptr), build);
    if (!made) return arguments->error(made.error());
  }
  // keep takes the menu lock itself, so it must be called with the lock released, as here.
  return bridge::Payload{keep(call, std::move(build.made), channel)};
}

bridge::CommandOutcome MenuGroup::make_default(const bridge::CommandCall& call) {
  // The default options refer to no existing resources, so no table is needed.
  MenuBuild build{.table = nullptr, .application_name = parts_.application_name, .made = {}};
  {
    std::lock_guard guard(*lock_);
    auto made = make_menu_entry(Kind::Menu, default_menu_options(), build);
    if (!made) return bridge::CommandError{fmt::format("menu.create_default: {}", made.error())};
  }
  return bridge::Payload{keep(call, std::move(build.made), std::nullopt)};
}

namespace {

std::expected<std::shared_ptr<MenuEntry>, bridge::CommandError> entry_argument(const CommandArguments& arguments,
                                                                               const ResourceTables& tables,
                                                                               const bridge::CommandCall& call,
                                                                               std::string_view key) {
  auto rid = arguments.u32(key);
  if (!rid) return std::unexpected(rid.error());
  auto entry = tables.find_as<MenuEntry>(call.caller.webview_label, *rid);
  // A missing id and a resource of another type both give this message.
  if (!entry) return std::unexpected(arguments.error(fmt::format("resource id {} is not a menu or menu item", *rid)));
  return entry;
}

}  // namespace

bridge::CommandOutcome MenuGroup::change_items(const bridge::CommandCall& call) {
  auto arguments = CommandArguments::of(name(), call);
  if (!arguments) return arguments.error();
  auto container = entry_argument(*arguments, parts_.resources, call, "rid");
  if (!container) return container.error();
  auto table = parts_.resources.find(call.caller.webview_label);
  nlohmann::json answer(nullptr);
  // "remove" names the item by its resource, and "remove_at" by position. Only remove_at answers
  // with the removed entry's description; every other command answers null.
  if (call.command == "remove" || call.command == "remove_at") {
    std::shared_ptr<MenuEntry> item;
    std::optional<std::uint32_t> position;
    if (call.command == "remove") {
      auto read = entry_argument(*arguments, parts_.resources, call, "item");
      if (!read) return read.error();
      item = std::move(*read);
    } else {
      auto read = arguments->u32("position");
      if (!read) return read.error();
      position = *read;
    }
    // The lock lasts to the end of this branch. refresh_shown runs later, because it locks for
    // itself.
    std::lock_guard guard(*lock_);
    if (item) {
      if (!remove_menu_item(**container, *item))
        return arguments->error(fmt::format("menu item \"{}\" is not an item of this menu", item->id));
    } else {
      auto removed = remove_menu_item_at(**container, *position);
      if (!removed) return arguments->error(removed.error());
      answer = described(**removed);
    }
  } else {
    const auto* ids = json_argument(call, "items");
    if (ids == nullptr) return arguments->error("missing argument \"items\"");
    // Item ids are resolved before the lock is taken.
    auto items = menu_entries_of(*ids, table.get());
    if (!items) return arguments->error(items.error());
    std::optional<std::uint32_t> position;
    if (call.command == "insert") {
      auto read = arguments->u32("position");
      if (!read) return read.error();
      position = *read;
    }
    std::lock_guard guard(*lock_);
    // prepend inserts at 0, insert at the given position, and append at the end. With 3 items,
    // append uses 3, and "insert" with position 1 places items before the second one.
    const std::size_t at = call.command == "prepend" ? 0 : position ? *position : (*container)->items.size();
    if (auto inserted = insert_menu_items(**container, at, *items); !inserted)
      return arguments->error(inserted.error());
  }
  // All shown menus are sent again even when the changed container is not among them.
  refresh_shown();
  return bridge::Payload{std::move(answer)};
}

bridge::CommandOutcome MenuGroup::list_items(const bridge::CommandCall& call) {
  auto arguments = CommandArguments::of(name(), call);
  if (!arguments) return arguments.error();
  auto container = entry_argument(*arguments, parts_.resources, call, "rid");
  if (!container) return container.error();
  std::lock_guard guard(*lock_);
  // Only container kinds have items to list.
  if (!(*container)->is_container())
    return arguments->error(fmt::format("a {} holds no items", menu_kind_name((*container)->kind)));
  nlohmann::json items = nlohmann::json::array();
  for (const auto& item : (*container)->items) items.push_back(described(*item));
  return bridge::Payload{std::move(items)};
}

bridge::CommandOutcome MenuGroup::get(const bridge::CommandCall& call) {
  auto arguments = CommandArguments::of(name(), call);
  if (!arguments) return arguments.error();
  auto container = entry_argument(*arguments, parts_.resources, call, "rid");
  if (!container) return container.error();
  auto id = arguments->string("id");
  if (!id) return id.error();
  std::lock_guard guard(*lock_);
  // The id may belong to any descendant. The answer is null when none has it.
  auto found = find_menu_item(**container, *id);
  return bridge::Payload{found ? described(*found) : nlohmann::json(nullptr)};
}

bridge::CommandOutcome MenuGroup::popup(const bridge::CommandCall& call) {
  auto arguments = CommandArguments::of(name(), call);
  if (!arguments) return arguments.error();
  auto container = entry_argument(*arguments, parts_.resources, call, "rid");
  if (!container) return container.error();
  auto window = arguments->optional_string("window");
  if (!window) return window.error();
  std::optional<runtime::LogicalPosition> position;
  if (const auto* at = json_argument(call, "at")) {
    // "at" must be an object with numeric x and y. Each is rounded to the nearest integer, halves
    // away from zero: 10.5 gives 11, and -10.5 gives -11.
    const auto x = at->is_object() ? at->find("x") : at->end();
    const auto y = at->is_object() ? at->find("y") : at->end();
    if (!at->is_object() || x == at->end() || y == at->end() || !x->is_number() || !y->is_number())
      return arguments->error("argument \"at\" must be an object {x, y} of numbers");
    position = runtime::LogicalPosition{static_cast<std::int32_t>(std::lround(x->get<double>())),
                                        static_cast<std::int32_t>(std::lround(y->get<double>()))};
  }
  runtime::NativeMenu menu;
  {
    std::lock_guard guard(*lock_);
    if (!(*container)->is_container())
      return arguments->error(fmt::format("a {} cannot pop up", menu_kind_name((*container)->kind)));
    // The tree is copied into a native menu under the lock, so the runtime call below runs
    // unlocked.
    menu = native_menu_of(**container);
  }
  // Without a "window" argument, the caller's own window is used.
  if (auto shown = parts_.menus.popup(window->value_or(call.caller.window_label), menu, position); !shown)
    return arguments->error(shown.error().describe());
  return bridge::Payload{nlohmann::json(nullptr)};
}

bridge::CommandOutcome MenuGroup::set_as_menu(const bridge::CommandCall& call, bool for_application) {
  auto arguments = CommandArguments::of(name(), call);
  if (!arguments) return arguments.error();
  auto menu = entry_argument(*arguments, parts_.resources, call, "rid");
  if (!menu) return menu.error();
  // Only a Menu can be a bar; Submenus and items are refused.
  if ((*menu)->kind != Kind::Menu)
    return arguments->error(fmt::format("only a Menu can be a menu bar, not a {}", menu_kind_name((*menu)->kind)));
  std::string window;
  if (!for_application) {
    auto named = arguments->optional_string("window");
    if (!named) return named.error();
    window = named->value_or(call.caller.window_label);
  }
  runtime::NativeMenu native;
  {
    std::lock_guard guard(*lock_);
    native = native_menu_of(**menu);
    // The application menu is recorded before the runtime call. A window menu is recorded only
    // after the runtime has accepted it.
    if (for_application) app_menu_ = *menu;
  }
  if (for_application) {
    parts_.menus.set_application_menu(native);
  } else {
    if (auto shown = parts_.menus.set_window_menu(window, native); !shown)
      return arguments->error(shown.error().describe());
    std::lock_guard guard(*lock_);
    // Each window keeps one menu; setting another replaces it.
    window_menus_.insert_or_assign(window, *menu);
  }
  // The stash is updated so the key hook sees the new bar.
  stash_shown();
  return bridge::Payload{nlohmann::json(nullptr)};
}

bridge::CommandOutcome MenuGroup::item_state(const bridge::CommandCall& call) {
  auto arguments = CommandArguments::of(name(), call);
  if (!arguments) return arguments.error();
  auto entry = entry_argument(*arguments, parts_.resources, call, "rid");
  if (!entry) return entry.error();
  MenuEntry& item = **entry;
  const std::string_view command = call.command;
  // The property is the command without its set_ or is_ prefix, so set_text on a Menu reports "a
  // Menu has no text".
  const auto refuse = [&] {
    std::string_view property = command;
    for (std::string_view prefix : {"set_", "is_"})
      if (property.starts_with(prefix)) property.remove_prefix(prefix.size());
    return arguments->error(fmt::format("a {} has no {}", menu_kind_name(item.kind), property));
  };

  // Read the arguments first, so that the lock is held only for the change.
  std::optional<std::string> text;
  std::optional<bool> flag;
  // The outer optional marks that the command supplies a value; an empty inner one clears the
  // accelerator.
  std::optional<std::optional<runtime::Accelerator>> accelerator;
  std::optional<std::optional<runtime::RgbaImage>> icon;
  if (command == "set_text") {
    auto read = arguments->string("text");
    if (!read) return read.error();
    text = std::move(*read);
  } else if (command == "set_enabled" || command == "set_checked") {
    const std::string_view key = command == "set_enabled" ? "enabled" : "checked";
    const auto* value = json_argument(call, key);
    if (value == nullptr || !value->is_boolean())
      return arguments->error(fmt::format("argument \"{}\" must be true or false", key));
    flag = value->get<bool>();
  } else if (command == "set_accelerator") {
    auto read = arguments->optional_string("accelerator");
    if (!read) return read.error();
    // An absent or null accelerator argument leaves the inner value empty, which removes the
    // item's accelerator.
    accelerator.emplace();
    if (*read) {
      auto parsed = parse_accelerator(**read);
      if (!parsed) return arguments->error(parsed.error());
      *accelerator = *parsed;
    }
  } else if (command == "set_icon") {
    // In the same way, an absent icon argument clears the icon.
    icon.emplace();
    if (json_argument(call, "icon") != nullptr) {
      auto rid = arguments->u32("icon");
      if (!rid) return rid.error();
      auto image = parts_.resources.find_as<ImageResource>(call.caller.webview_label, *rid);
      if (!image) return arguments->error(fmt::format("resource id {} is not an image", *rid));
      *icon = image->image();
    }
  }

  nlohmann::json answer(nullptr);
  {
    std::lock_guard guard(*lock_);
    // Every kind but Menu has text and an enabled state. Only Normal, Check and Icon items take
    // accelerators.
    const bool has_text = item.kind != Kind::Menu;
    const bool has_accelerator = item.kind == Kind::Normal || item.kind == Kind::Check || item.kind == Kind::Icon;
    if (command == "text" || command == "set_text") {
      if (!has_text) return refuse();
      if (text)
        item.text = std::move(*text);
      else
        answer = item.text;
    } else if (command == "is_enabled" || command == "set_enabled") {
      if (!has_text) return refuse();
      if (flag)
        item.enabled = *flag;
      else
        answer = item.enabled;
    } else if (command == "is_checked" || command == "set_checked") {
      if (item.kind != Kind::Check) return refuse();
      if (flag)
        item.checked = *flag;
      else
        answer = item.checked;
    } else if (command == "set_accelerator") {
      if (!has_accelerator) return refuse();
      item.accelerator = *accelerator;
    } else if (command == "set_icon") {
      if (item.kind != Kind::Icon) return refuse();
      item.icon = std::move(*icon);
    }
  }
  // Only set_ commands send the menus again; reads change nothing.
  if (command.starts_with("set_")) refresh_shown();
  return bridge::Payload{std::move(answer)};
}

// Native copies are built under the lock and sent without it. A window whose set_window_menu fails
// is forgotten, and the stash is then updated to match.
void MenuGroup::refresh_shown() {
  std::optional<runtime::NativeMenu> app;
  std::vector<std::pair<std::string, runtime::NativeMenu>> windows;
  {
    std::lock_guard guard(*lock_);
    if (app_menu_) app = native_menu_of(*app_menu_);
    for (const auto& [label, menu] : window_menus_) windows.emplace_back(label, native_menu_of(*menu));
  }
  if (app) parts_.menus.set_application_menu(*app);
  std::vector<std::string> gone;
  for (const auto& [label, menu] : windows)
    if (!parts_.menus.set_window_menu(label, menu)) gone.push_back(label);
  if (gone.empty()) return;
  {
    std::lock_guard guard(*lock_);
    for (const auto& label : gone) window_menus_.erase(label);
  }
  stash_shown();
}

// Shown menus are the application menu plus each distinct window menu. Example: with app menu M1,
// window a showing M1, window b showing M2, and M1 and M3 stashed before, shown becomes [M1, M2]
// and M3 is removed from the stash.
void MenuGroup::stash_shown() {
  // The stash takes its own lock: the menu lock is never held across it.
  std::vector<std::shared_ptr<MenuEntry>> shown;
  std::vector<std::string> leaving;
  {
    std::lock_guard guard(*lock_);
    if (app_menu_) shown.push_back(app_menu_);
    for (const auto& [label, menu] : window_menus_)
      if (std::ranges::find(shown, menu) == shown.end()) shown.push_back(menu);
    std::vector<std::string> ids;
    for (const auto& menu : shown) ids.push_back(menu->id);
    for (const auto& id : stashed_ids_)
      if (std::ranges::find(ids, id) == ids.end()) leaving.push_back(id);
    stashed_ids_ = std::move(ids);
  }
  // Removals come first, then every shown menu is put again with a fresh wrapper, not only the
  // newly shown ones.
  for (const auto& id : leaving) parts_.stash.remove(id);
  for (const auto& menu : shown)
    parts_.stash.put(menu->id, std::make_shared<StashedMenuBar>(menu, lock_, parts_.menus));
}

// Every live check item with the activated id is toggled, so several entries sharing an id all
// flip.
void MenuGroup::on_run_event(const AppRunEvent& event) {
  if (event.kind != AppRunEvent::Kind::MenuActivated) return;
  bool toggled = false;
  {
    std::lock_guard guard(*lock_);
    for (const auto& weak : check_items_) {
      if (auto item = weak.lock(); item && item->id == event.menu_item_id) {
        item->checked = !item->checked;
        toggled = true;
      }
    }
  }
  // The native menus are rebuilt so they show the new check state.
  if (toggled) refresh_shown();
  // find is used and not get, because the table exists only once the initialization step has run.
  const auto* channels = parts_.state.find<MenuChannelTable>();
  if (channels == nullptr) return;
  // An item made without a handler has no channel, and its activation goes nowhere.
  if (auto channel = channels->find(event.menu_item_id)) channel->send(nlohmann::json(event.menu_item_id));
}

}  // namespace velmora::shell::groups
