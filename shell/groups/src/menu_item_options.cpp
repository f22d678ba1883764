/*
 * Turns a page's option object into a MenuEntry, checking the JSON type of each option and
 * returning the first problem as a message. make_menu_entry reads the options in a fixed order and
 * applies the ones that belong to the entry's kind. For "items" it recurses into child option
 * objects and looks up bare ids in build.table through entry_of_id. Every entry it creates is
 * appended to build.made, including entries left behind by a later error. menu_entries_of uses the
 * same id lookup for a plain array of ids.
 */
#include "menu_item_options.hpp"

#include <atomic>
#include <limits>

#include <fmt/format.h>

#include "json_argument.hpp"
#include "velmora/shell/groups/image_resource.hpp"
#include "velmora/shell/groups/menu_accelerator.hpp"

namespace velmora::shell::groups {
namespace {

using Unexpected = std::unexpected<std::string>;

// Shared wording for type errors; key "enabled" with "true or false" gives: option "enabled" must
// be true or false.
Unexpected wrong(std::string_view key, std::string_view expected) {
  return Unexpected(fmt::format("option \"{}\" must be {}", key, expected));
}

// Three outcomes: a missing member gives an empty optional so the caller applies its default, a
// string gives its value, and anything else is an error that names the key.
std::expected<std::optional<std::string>, std::string> string_option(const nlohmann::json& options,
                                                                     std::string_view key) {
  const auto* value = member(options, key);
  if (value == nullptr) return std::optional<std::string>{};
  if (!value->is_string()) return wrong(key, "a string");
  return value->get<std::string>();
}

std::expected<std::optional<bool>, std::string> bool_option(const nlohmann::json& options, std::string_view key) {
  const auto* value = member(options, key);
  if (value == nullptr) return std::optional<bool>{};
  if (!value->is_boolean()) return wrong(key, "true or false");
  return value->get<bool>();
}

// Accepts only what whole_number accepts and what fits ResourceId; a larger value gives nullopt
// rather than being cut down by the cast.
std::optional<ResourceId> resource_id_of(const nlohmann::json& value) {
  const auto number = whole_number(value);
  if (!number || *number > std::numeric_limits<ResourceId>::max()) return std::nullopt;
  return static_cast<ResourceId>(*number);
}

// Two separate errors: the value is not a usable id (the message quotes the raw JSON), or the id
// names no MenuEntry in the table (the message quotes the id).
std::expected<std::shared_ptr<MenuEntry>, std::string> entry_of_id(const nlohmann::json& value,
                                                                   const ResourceTable* table) {
  const auto rid = resource_id_of(value);
  if (!rid)
    return Unexpected(fmt::format("a menu item must be a resource id or an option object, found {}", value.dump()));
  auto entry = find_resource<MenuEntry>(table, *rid);
  if (!entry) return Unexpected(fmt::format("resource id {} is not a menu or menu item", *rid));
  return entry;
}

}  // namespace

std::string next_menu_item_id() {
  // A function-local static, so one numbering is shared by every caller in the process and starts
  // at 1; relaxed order is enough because each fetch_add still returns a distinct value.
  static std::atomic<std::uint64_t> counter{1};
  return fmt::format("{}", counter.fetch_add(1, std::memory_order_relaxed));
}

std::expected<std::vector<std::shared_ptr<MenuEntry>>, std::string> menu_entries_of(const nlohmann::json& ids,
                                                                                    const ResourceTable* table) {
  // Stops at the first bad element and returns only its error, dropping the entries found before
  // it; an empty array yields an empty vector.
  if (!ids.is_array()) return Unexpected("the items must be an array of resource ids");
  std::vector<std::shared_ptr<MenuEntry>> entries;
  for (const auto& value : ids) {
    auto entry = entry_of_id(value, table);
    if (!entry) return Unexpected(entry.error());
    entries.push_back(std::move(*entry));
  }
  return entries;
}

std::expected<std::shared_ptr<MenuEntry>, std::string> make_menu_entry(MenuEntry::Kind kind,
                                                                       const nlohmann::json& options,
                                                                       MenuBuild& build) {
  // Null is allowed so that an entry can be made with every option at its default.
  if (!options.is_null() && !options.is_object()) return Unexpected("the options must be an object");
  auto entry = std::make_shared<MenuEntry>();
  entry->kind = kind;
  // Recorded before any option is checked, so after a later error build.made still holds this
  // entry, and a parent always comes before its children.
  build.made.push_back(entry);

  auto id = string_option(options, "id");
  if (!id) return Unexpected(id.error());
  // The argument of value_or is evaluated first, so a counter value is used up even when the page
  // supplies its own id.
  entry->id = id->value_or(next_menu_item_id());

  auto text = string_option(options, "text");
  if (!text) return Unexpected(text.error());
  // A predefined entry takes its action, default text and accelerator from the item name; an
  // explicit "text" still replaces the default text.
  if (kind == MenuEntry::Kind::Predefined) {
    auto item = string_option(options, "item");
    if (!item) return Unexpected(item.error());
    if (!*item) return Unexpected("a predefined item needs the option \"item\"");
    auto action = predefined_action_of(**item);
    if (!action)
      return Unexpected(
          fmt::format("unknown predefined item \"{}\"; known are Separator, Copy, Cut, Paste, SelectAll, Undo, Redo, "
                      "Minimize, Maximize, CloseWindow, Quit and About",
                      **item));
    entry->action = *action;
    entry->application_name = build.application_name;
    entry->text = text->value_or(predefined_text(*action, build.application_name));
    entry->accelerator = predefined_accelerator(*action);
  } else {
    entry->text = text->value_or("");
  }

  auto enabled = bool_option(options, "enabled");
  if (!enabled) return Unexpected(enabled.error());
  entry->enabled = enabled->value_or(true);

  // "checked" is read only for Check entries; other kinds ignore it.
  if (kind == MenuEntry::Kind::Check) {
    auto checked = bool_option(options, "checked");
    if (!checked) return Unexpected(checked.error());
    entry->checked = checked->value_or(false);
  }

  // Predefined entries are left out here, so their accelerator always comes from
  // predefined_accelerator; a given string must parse or the whole entry fails.
  if (kind == MenuEntry::Kind::Normal || kind == MenuEntry::Kind::Check || kind == MenuEntry::Kind::Icon) {
    auto accelerator = string_option(options, "accelerator");
    if (!accelerator) return Unexpected(accelerator.error());
    if (*accelerator) {
      auto parsed = parse_accelerator(**accelerator);
      if (!parsed) return Unexpected(parsed.error());
      entry->accelerator = *parsed;
    }
  }

  if (kind == MenuEntry::Kind::Icon) {
    if (const auto* icon = member(options, "icon")) {
      const auto rid = resource_id_of(*icon);
      // A value that is not an id and an id that is not an image end in the same error, which
      // quotes the raw JSON.
      auto image = rid ? find_resource<ImageResource>(build.table, *rid) : nullptr;
      if (!image)
        return Unexpected(fmt::format("option \"icon\" must be the resource id of an image, found {}", icon->dump()));
      entry->icon = image->image();
    }
  }

  if (entry->is_container()) {
    if (const auto* items = member(options, "items")) {
      if (!items->is_array()) return wrong("items", "an array");
      std::vector<std::shared_ptr<MenuEntry>> children;
      for (const auto& item : *items) {
        // A non-object counts as the id of an existing entry; an object must carry a string "kind"
        // and is built recursively with the same build, so its entries also land in build.made.
        if (!item.is_object()) {
          auto existing = entry_of_id(item, build.table);
          if (!existing) return Unexpected(existing.error());
          children.push_back(std::move(*existing));
          continue;
        }
        const auto kind_value = item.find("kind");
        if (kind_value == item.end() || !kind_value->is_string())
          return Unexpected("an item given by its options needs a \"kind\"");
        auto child_kind = menu_kind_of(kind_value->get<std::string>());
        if (!child_kind) return Unexpected(fmt::format("unknown menu kind {}", kind_value->dump()));
        auto child = make_menu_entry(*child_kind, item, build);
        if (!child) return child;
        children.push_back(std::move(*child));
      }
      // The children are inserted together at position 0, and only after every child succeeded; an
      // earlier failure leaves this entry with no children.
      if (auto inserted = insert_menu_items(*entry, 0, children); !inserted) return Unexpected(inserted.error());
    }
  }
  return entry;
}

}  // namespace velmora::shell::groups
