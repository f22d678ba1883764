// The menu group against a recording stand-in for the native menus.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <set>

#include "group_call.hpp"
#include "velmora/shell/bridge/channel_data_queue.hpp"
#include "velmora/shell/groups/menu_channel_table.hpp"
#include "velmora/shell/groups/menu_group.hpp"

namespace velmora::shell::groups {
namespace {

using testing::answer;

// Records each call the menu group makes on the native menus so tests can inspect it afterwards.
// Window-bound calls fail with "no such window" unless the label is in windows, which starts out
// holding only "main".
class RecordingMenus final : public runtime::RuntimeMenus {
 public:
  std::expected<void, runtime::RuntimeError> set_window_menu(std::string_view window,
                                                             const runtime::NativeMenu& menu) override {
    if (!windows.contains(std::string(window))) return std::unexpected(runtime::RuntimeError{"no such window"});
    // The last menu set for a window replaces the earlier one, so bars always shows what the
    // window currently has.
    bars[std::string(window)] = menu;
    return {};
  }
  // The application menu belongs to no window, so it is stored without any check.
  void set_application_menu(const runtime::NativeMenu& menu) override { application_menu = menu; }
  std::expected<void, runtime::RuntimeError> popup(std::string_view window, const runtime::NativeMenu& menu,
                                                   std::optional<runtime::LogicalPosition> position) override {
    if (!windows.contains(std::string(window))) return std::unexpected(runtime::RuntimeError{"no such window"});
    // Popups are kept in call order together with their optional position, so a test can tell
    // whether "at" was given.
    popups.push_back({menu, position});
    return {};
  }
  // Each item the group asks to activate is appended in order; the accelerator test reads this to
  // see which shortcut fired.
  void activate_item(const std::string& id) override { activated.push_back(id); }

  std::set<std::string> windows{"main"};
  std::map<std::string, runtime::NativeMenu> bars;
  std::optional<runtime::NativeMenu> application_menu;
  std::vector<std::pair<runtime::NativeMenu, std::optional<runtime::LogicalPosition>>> popups;
  std::vector<std::string> activated;
};

// Builds one menu group per test over its own resource tables, shared state, stash and recorder.
// The run_script callback does not run anything: it stores each script with its target web view in
// scripts_.
class MenuGroupTest : public ::testing::Test {
 protected:
  MenuGroupTest() {
    // The shared state gets a ChannelDataQueue before the group is initialized, and initialization
    // is expected to succeed.
    state_.add(std::make_unique<bridge::ChannelDataQueue>());
    EXPECT_TRUE(group_.initialize(ApplicationHandle{}, nullptr).has_value());
  }

  // Sends a command, counts an error reply as a test failure, and parses the reply as JSON.
  // Parsing is asked not to throw, so unparsable text yields a discarded value instead of an
  // exception.
  nlohmann::json json_answer(std::string_view command, std::string_view arguments) {
    const std::string text = answer(group_, command, arguments);
    EXPECT_FALSE(text.starts_with("error")) << command << ": " << text;
    return nlohmann::json::parse(text, nullptr, false);
  }
  // The resource id of a new entry.
  std::uint32_t make(std::string_view arguments) { return json_answer("new", arguments)[0].get<std::uint32_t>(); }

  // Key presses come from "main", the only window the recorder knows.
  static runtime::KeyPress press(std::uint32_t keysym, std::uint32_t modifiers) {
    return runtime::KeyPress{.window_label = "main", .keysym = keysym, .modifiers = modifiers};
  }

  ResourceTables resources_;
  SharedStateStore state_;
  MenuStash stash_;
  RecordingMenus menus_;
  std::vector<std::pair<std::string, std::string>> scripts_;
  // group_ is declared after the tables, state, stash and recorder it is handed. Members are built
  // in declaration order, so those are already constructed when the group is built.
  MenuGroup group_{MenuGroupParts{.resources = resources_,
                                  .state = state_,
                                  .stash = stash_,
                                  .menus = menus_,
                                  .run_script = [this](std::string_view webview, std::string_view script)
                                      -> std::expected<void, runtime::RuntimeError> {
                                    // The two views are copied into owned strings, so the record
                                    // outlives the call's arguments.
                                    scripts_.emplace_back(webview, script);
                                    return {};
                                  },
                                  .application_name = "Velmora"}};
};

// A nested description builds a whole tree in one "new" call. "items" lists only the top level,
// while "get" also searches inside nested submenus.
TEST_F(MenuGroupTest, NewMenusHoldTheirItemsAndGetFindsThemThroughSubmenus) {
  const auto made = json_answer("new", R"({"kind": "Menu", "options": {"id": "bar", "items": [
      {"kind": "Submenu", "text": "File", "items": [
        {"kind": "MenuItem", "id": "save", "text": "Save", "accelerator": "CmdOrCtrl+S"},
        {"kind": "Submenu", "text": "Recent", "items": [{"kind": "Check", "id": "deep", "text": "Deep"}]}]},
      {"kind": "Predefined", "item": "Separator"}]}})");
  // The reply to "new" is an array: the resource id first, then the menu's own id.
  ASSERT_EQ(made[1], "bar");
  const std::string rid = made[0].dump();
  const auto items = json_answer("items", R"({"rid": )" + rid + "}");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]["kind"], "Submenu");
  EXPECT_EQ(items[1]["kind"], "Predefined");

  const auto deep = json_answer("get", R"({"rid": )" + rid + R"(, "id": "deep"})");
  EXPECT_EQ(deep["kind"], "Check");
  EXPECT_EQ(answer(group_, "text", R"({"rid": )" + deep["rid"].dump() + "}"), R"("Deep")");
  // An unknown id is not an error and answers null. The count of six below is bar, File, save,
  // Recent, deep and the separator.
  EXPECT_EQ(answer(group_, "get", R"({"rid": )" + rid + R"(, "id": "nowhere"})"), "null");
  // Every entry made has a resource of its own in the caller's table.
  EXPECT_EQ(resources_.find("main")->size(), 6u);
}

// Positions are zero-based. Inserting at 2 into a two-item menu puts the item at the end, while 4
// into a three-item menu is refused. remove_at refuses 3 for three items, and both errors name the
// position and the size.
TEST_F(MenuGroupTest, ItemChangesCheckPositionsAndShapes) {
  const auto menu = make(R"({"kind": "Menu"})");
  const auto a = make(R"({"kind": "MenuItem", "options": {"id": "a", "text": "A"}})");
  const auto b = make(R"({"kind": "MenuItem", "options": {"id": "b", "text": "B"}})");
  const auto sub = make(R"({"kind": "Submenu", "options": {"id": "sub", "text": "Sub"}})");
  const std::string m = std::to_string(menu);
  // Reads the ids of the menu's direct items, in order, at the moment it is called.
  auto ids = [&] {
    std::vector<std::string> out;
    for (const auto& item : json_answer("items", R"({"rid": )" + m + "}")) out.push_back(item["id"]);
    return out;
  };
  EXPECT_EQ(answer(group_, "append", fmt::format(R"({{"rid": {}, "items": [{}]}})", menu, a)), "null");
  EXPECT_EQ(answer(group_, "prepend", fmt::format(R"({{"rid": {}, "items": [{}]}})", menu, b)), "null");
  EXPECT_EQ(answer(group_, "insert", fmt::format(R"({{"rid": {}, "items": [{}], "position": 2}})", menu, sub)), "null");
  // b was prepended before a, and sub was inserted at position 2, after both.
  EXPECT_EQ(ids(), (std::vector<std::string>{"b", "a", "sub"}));

  EXPECT_EQ(answer(group_, "insert", fmt::format(R"({{"rid": {}, "items": [{}], "position": 4}})", menu, a)),
            "error: menu.insert: position 4 is out of range for a menu of 3 items");
  EXPECT_EQ(answer(group_, "remove_at", fmt::format(R"({{"rid": {}, "position": 3}})", menu)),
            "error: menu.remove_at: position 3 is out of range for a menu of 3 items");
  // remove_at answers the description of the item it took out, here b from the front.
  EXPECT_EQ(json_answer("remove_at", fmt::format(R"({{"rid": {}, "position": 0}})", menu))["id"], "b");
  // The second removal of the same item fails because a is no longer a child of the menu.
  EXPECT_EQ(answer(group_, "remove", fmt::format(R"({{"rid": {}, "item": {}}})", menu, a)), "null");
  EXPECT_EQ(answer(group_, "remove", fmt::format(R"({{"rid": {}, "item": {}}})", menu, a)),
            "error: menu.remove: menu item \"a\" is not an item of this menu");
  EXPECT_EQ(ids(), (std::vector<std::string>{"sub"}));

  // No cycles, no menu inside a menu, no items inside an item.
  EXPECT_EQ(answer(group_, "append", fmt::format(R"({{"rid": {}, "items": [{}]}})", sub, sub)),
            "error: menu.append: item \"sub\" holds this menu and cannot become one of its items");
  // A Menu cannot be nested at all, even inside a submenu that holds nothing yet.
  EXPECT_EQ(answer(group_, "append", fmt::format(R"({{"rid": {}, "items": [{}]}})", sub, menu)),
            "error: menu.append: a Menu cannot be an item of another menu");
  EXPECT_EQ(answer(group_, "append", fmt::format(R"({{"rid": {}, "items": [{}]}})", a, b)),
            "error: menu.append: a MenuItem holds no items");
  // An id with no entry behind it gets the same wording as an entry that belongs to another web
  // view, as the next check shows.
  EXPECT_EQ(answer(group_, "append", fmt::format(R"({{"rid": {}, "items": [999]}})", menu)),
            "error: menu.append: resource id 999 is not a menu or menu item");
  // Another web view cannot reach this one's entries.
  EXPECT_EQ(testing::answer(group_, "items", fmt::format(R"({{"rid": {}}})", menu), "other"),
            fmt::format("error: menu.items: resource id {} is not a menu or menu item", menu));
}

// Each refusal names the command and the reason. The predefined-item error is compared only on its
// first 50 characters, exactly up to the closing quote after Explode, so any text after that is
// not checked.
TEST_F(MenuGroupTest, NewRefusesUnknownKindsAndMalformedOptions) {
  EXPECT_EQ(
      answer(group_, "new", R"({"kind": "Tray"})"),
      "error: menu.new: unknown menu kind \"Tray\"; known are Menu, Submenu, MenuItem, Check, Icon and Predefined");
  EXPECT_EQ(answer(group_, "new", R"({"kind": "MenuItem", "options": {"accelerator": "Ctrl+Shift"}})"),
            "error: menu.new: invalid accelerator \"Ctrl+Shift\": it names no key");
  EXPECT_EQ(answer(group_, "new", R"({"kind": "Predefined", "options": {"item": "Explode"}})").substr(0, 50),
            "error: menu.new: unknown predefined item \"Explode\"");
  // An icon must be given as the resource id of an image; a plain number that names no image is
  // refused with the value found.
  EXPECT_EQ(answer(group_, "new", R"({"kind": "Icon", "options": {"icon": 42}})"),
            "error: menu.new: option \"icon\" must be the resource id of an image, found 42");
  EXPECT_EQ(answer(group_, "new", R"({"kind": "MenuItem", "options": {"enabled": "no"}})"),
            "error: menu.new: option \"enabled\" must be true or false");
  // A refused call leaves nothing behind.
  EXPECT_EQ(resources_.find("main"), nullptr);
}

// A command that a kind does not support fails with "a <kind> has no <property>". The two
// ..._for_nsapp commands answer null even for a plain item.
TEST_F(MenuGroupTest, StateCommandsAnswerPerKind) {
  const auto check = std::to_string(make(R"({"kind": "Check", "options": {"text": "Bold", "checked": true}})"));
  const auto item = std::to_string(make(R"({"kind": "MenuItem", "options": {"text": "Plain"}})"));
  EXPECT_EQ(answer(group_, "is_checked", R"({"rid": )" + check + "}"), "true");
  EXPECT_EQ(answer(group_, "set_checked", R"({"rid": )" + check + R"(, "checked": false})"), "null");
  EXPECT_EQ(answer(group_, "is_checked", R"({"rid": )" + check + "}"), "false");
  EXPECT_EQ(answer(group_, "is_checked", R"({"rid": )" + item + "}"),
            "error: menu.is_checked: a MenuItem has no checked");
  EXPECT_EQ(answer(group_, "set_enabled", R"({"rid": )" + item + R"(, "enabled": false})"), "null");
  EXPECT_EQ(answer(group_, "is_enabled", R"({"rid": )" + item + "}"), "false");
  EXPECT_EQ(answer(group_, "set_text", R"({"rid": )" + item + R"(, "text": "Renamed"})"), "null");
  EXPECT_EQ(answer(group_, "text", R"({"rid": )" + item + "}"), R"("Renamed")");
  // A new accelerator is checked when it is set and refused with the parser's own reason.
  EXPECT_EQ(answer(group_, "set_accelerator", R"({"rid": )" + item + R"(, "accelerator": "Alt+"})"),
            "error: menu.set_accelerator: invalid accelerator \"Alt+\": a part between \"+\" signs is empty");
  EXPECT_EQ(answer(group_, "set_icon", R"({"rid": )" + item + R"(, "icon": null})"),
            "error: menu.set_icon: a MenuItem has no icon");
  const auto menu = std::to_string(make(R"({"kind": "Menu"})"));
  EXPECT_EQ(answer(group_, "text", R"({"rid": )" + menu + "}"), "error: menu.text: a Menu has no text");
  EXPECT_EQ(answer(group_, "set_as_windows_menu_for_nsapp", R"({"rid": )" + item + "}"), "null");
  EXPECT_EQ(answer(group_, "set_as_help_menu_for_nsapp", R"({"rid": )" + item + "}"), "null");
}

// A menu that is shown in a window enters the stash. The stash's translate answers true for a key
// press that matches an enabled item's accelerator and activates that item through the recorder.
// It answers false otherwise.
TEST_F(MenuGroupTest, AWindowMenuIsShownEntersTheStashAndAnswersItsAccelerators) {
  const auto bar = make(R"({"kind": "Menu", "options": {"id": "bar", "items": [
      {"kind": "Submenu", "text": "File", "items": [
        {"kind": "MenuItem", "id": "save", "text": "Save", "accelerator": "CmdOrCtrl+S"},
        {"kind": "Predefined", "item": "Copy"}]}]}})");
  // A failed set leaves the stash as it was.
  EXPECT_EQ(answer(group_, "set_as_window_menu", fmt::format(R"({{"rid": {}, "window": "elsewhere"}})", bar)),
            "error: menu.set_as_window_menu: no such window");
  EXPECT_FALSE(stash_.contains("bar"));

  EXPECT_EQ(answer(group_, "set_as_window_menu", fmt::format(R"({{"rid": {}}})", bar)), "null");
  ASSERT_TRUE(menus_.bars.contains("main"));
  // The native menu mirrors the tree: bar's first item is File, and File's first item is Save.
  EXPECT_EQ(menus_.bars["main"].items.at(0).items.at(0).text, "Save");
  EXPECT_TRUE(stash_.contains("bar"));

  // Upper case S with control alone matches CmdOrCtrl+S; the same key with alt added does not.
  EXPECT_TRUE(stash_.translate(press('S', runtime::key_modifier_control)));
  EXPECT_FALSE(stash_.translate(press('s', runtime::key_modifier_control | runtime::key_modifier_alt)));
  // The web view answers the editing keys itself.
  EXPECT_FALSE(stash_.translate(press('c', runtime::key_modifier_control)));
  // Only save was activated: neither the press with the extra modifier nor Copy reached the
  // recorder.
  EXPECT_EQ(menus_.activated, std::vector<std::string>{"save"});

  // A change shows the bar again; a disabled item no longer answers.
  const auto save = json_answer("get", fmt::format(R"({{"rid": {}, "id": "save"}})", bar))["rid"];
  EXPECT_EQ(answer(group_, "set_enabled", fmt::format(R"({{"rid": {}, "enabled": false}})", save.dump())), "null");
  // Changing an item sends the bar to the window again, so the recorded copy now shows Save
  // disabled.
  EXPECT_FALSE(menus_.bars["main"].items.at(0).items.at(0).enabled);
  EXPECT_FALSE(stash_.translate(press('s', runtime::key_modifier_control)));

  // Replaced by another menu, the first one leaves the stash.
  const auto other = make(R"({"kind": "Menu", "options": {"id": "other"}})");
  // Showing other in the same window takes bar out of the stash.
  EXPECT_EQ(answer(group_, "set_as_window_menu", fmt::format(R"({{"rid": {}}})", other)), "null");
  EXPECT_FALSE(stash_.contains("bar"));
  EXPECT_TRUE(stash_.contains("other"));
  // Setting bar as the application menu puts it back in the stash.
  EXPECT_EQ(answer(group_, "set_as_app_menu", fmt::format(R"({{"rid": {}}})", bar)), "null");
  EXPECT_TRUE(menus_.application_menu.has_value());
  EXPECT_TRUE(stash_.contains("bar"));
}

// A menu made with a handler links its items' ids to that channel. Only a MenuActivated event with
// a known id produces a script. The script goes to "main", the web view that made the menu, and
// calls the page callback with the handler and the id.
TEST_F(MenuGroupTest, TheRunEventHookSendsTheItemIdToItsChannel) {
  make(R"({"kind": "Menu", "handler": 7, "options": {"items": [
      {"kind": "MenuItem", "id": "save", "text": "Save"},
      {"kind": "Check", "id": "bold", "text": "Bold"}]}})");
  group_.on_run_event({.kind = AppRunEvent::Kind::MenuActivated, .menu_item_id = "save"});
  group_.on_run_event({.kind = AppRunEvent::Kind::MenuActivated, .menu_item_id = "unknown"});
  group_.on_run_event({.kind = AppRunEvent::Kind::Other, .menu_item_id = "save"});
  ASSERT_EQ(scripts_.size(), 1u);
  EXPECT_EQ(scripts_[0].first, "main");
  // The id is JSON-encoded and then placed in the script as a string literal, hence the escaped
  // quotes around save.
  EXPECT_EQ(scripts_[0].second, R"(window.__CASEMENT_INTERNALS__?.runCallbackWithJson(7, "\"save\"");)");

  // Activating a check item turns it over before the page hears of it.
  group_.on_run_event({.kind = AppRunEvent::Kind::MenuActivated, .menu_item_id = "bold"});
  // The channel table in shared state maps the item id to the handler, whose id is the 7 given to
  // "new".
  const auto bold = state_.get<MenuChannelTable>().find("bold");
  ASSERT_TRUE(bold.has_value());
  EXPECT_EQ(bold->id(), 7u);
  // Resource id 3 here is bold, the third entry the "new" call created after the menu and save.
  // Its checked state is true after a single activation.
  EXPECT_EQ(answer(group_, "is_checked", R"({"rid": 3})"), "true");
}

// create_default builds File, Edit, Window and Help, with the application name in the About item.
// popup passes its optional position on to the native menus.
TEST_F(MenuGroupTest, PopupAndTheDefaultMenu) {
  const auto made = json_answer("create_default", "null");
  const std::string rid = made[0].dump();
  std::vector<std::string> titles;
  for (const auto& item : json_answer("items", R"({"rid": )" + rid + "}")) {
    titles.push_back(json_answer("text", R"({"rid": )" + item["rid"].dump() + "}"));
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"File", "Edit", "Window", "Help"}));
  // The About item is the first item of the fourth submenu, Help.
  const auto about =
      json_answer("items", R"({"rid": )" + json_answer("items", R"({"rid": )" + rid + "}")[3]["rid"].dump() + "}")[0];
  EXPECT_EQ(json_answer("text", R"({"rid": )" + about["rid"].dump() + "}"), "About Velmora");

  EXPECT_EQ(answer(group_, "popup", R"({"rid": )" + rid + R"(, "at": {"x": 10.4, "y": 20}})"), "null");
  EXPECT_EQ(answer(group_, "popup", R"({"rid": )" + rid + "}"), "null");
  ASSERT_EQ(menus_.popups.size(), 2u);
  // An x of 10.4 arrives as 10, so a fractional position is reduced to a whole value before it
  // reaches the native menus.
  EXPECT_EQ(menus_.popups[0].second->x, 10);
  EXPECT_EQ(menus_.popups[0].second->y, 20);
  EXPECT_FALSE(menus_.popups[1].second.has_value());
  EXPECT_EQ(menus_.popups[0].first.items.size(), 4u);
  // An "at" without y is refused rather than filled in.
  EXPECT_EQ(answer(group_, "popup", R"({"rid": )" + rid + R"(, "at": {"x": 1}})"),
            "error: menu.popup: argument \"at\" must be an object {x, y} of numbers");
}

}  // namespace
}  // namespace velmora::shell::groups
