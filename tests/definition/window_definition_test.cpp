/*
 * Tests WindowDefinition through the option table from window_options(). Each WindowOption has a
 * key, a read that sets its field from JSON, and a same that compares that field in two
 * definitions. differing_options uses same to list the options in which two definitions differ.
 * The tests pin the main window's five differences from the defaults, and they find the plain
 * boolean options by probing read with true and false.
 */
#include "velmora/definition/window_definition.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "velmora/definition/window_options.hpp"

namespace velmora::definition {
namespace {

// Using a set makes the comparison with the expected keys independent of table order.
std::set<std::string> differing_options(const WindowDefinition& a, const WindowDefinition& b) {
  std::set<std::string> keys;
  for (const WindowOption& option : window_options()) {
    if (!option.same(a, b)) keys.emplace(option.key);
  }
  return keys;
}

TEST(MainWindow, DiffersFromTheShellDefaultsInExactlyFiveOptions) {
  const WindowDefinition main_window = make_main_window();
  const WindowDefinition defaults;
  EXPECT_EQ(differing_options(main_window, defaults),
            (std::set<std::string>{"title", "width", "height", "minWidth", "minHeight"}));

  // The option table must see every field: with those five copied over, the
  // records are equal as a whole too.
  WindowDefinition adjusted = defaults;
  adjusted.title = main_window.title;
  adjusted.width = main_window.width;
  adjusted.height = main_window.height;
  adjusted.minWidth = main_window.minWidth;
  adjusted.minHeight = main_window.minHeight;
  // Equality of the whole records shows that no field lies outside the option table, because one
  // missed would still differ here.
  EXPECT_EQ(adjusted, main_window);
}

TEST(MainWindow, HasItsOwnSizeLimitsAndTitle) {
  const WindowDefinition window = make_main_window();
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.url, WindowUrl(AppPath{"index.html"}));
  EXPECT_EQ(window.width, 1200);
  EXPECT_EQ(window.height, 800);
  EXPECT_EQ(window.minWidth, 960);
  EXPECT_EQ(window.minHeight, 640);
  EXPECT_FALSE(window.maxWidth.has_value());
  EXPECT_FALSE(window.maxHeight.has_value());
  EXPECT_FALSE(window.x.has_value());
  EXPECT_FALSE(window.y.has_value());
  EXPECT_FALSE(window.center);
  // The full-width exclamation mark, not the ASCII one.
  EXPECT_EQ(window.title, "Velmora\xEF\xBC\x81");
  EXPECT_NE(window.title, "Velmora!");
}

TEST(DefaultWindow, HoldsTheShellDefaults) {
  const WindowDefinition window;
  EXPECT_EQ(window.title, default_window_title);
  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 600);
  EXPECT_EQ(window.titleBarStyle, TitleBarStyle::Standard);
  EXPECT_EQ(window.scrollBarStyle, ScrollBarStyle::Default);

  const std::set<std::string> true_by_default{"create",
                                              "dragDropEnabled",
                                              "resizable",
                                              "maximizable",
                                              "minimizable",
                                              "closable",
                                              "focus",
                                              "focusable",
                                              "visible",
                                              "decorations",
                                              "shadow",
                                              "allowLinkPreview",
                                              "generalAutofillEnabled"};
  // Every plain boolean option, found through the reader's own table: it
  // takes both values, and one of them is the default.
  std::set<std::string> true_options;
  std::size_t booleans = 0;
  for (const WindowOption& option : window_options()) {
    WindowDefinition set_true;
    WindowDefinition set_false;
    // A truthy result from read is treated as a rejection, so options that do not accept both
    // booleans are skipped.
    if (option.read(nlohmann::json(true), set_true) || option.read(nlohmann::json(false), set_false)) continue;
    // An option that accepts both values yet matches the default in neither is unset by default,
    // so it is not counted as a plain boolean.
    if (!option.same(set_true, window) && !option.same(set_false, window)) continue;  // an optional one
    ++booleans;
    // The default equals the true setting, so this option is true by default.
    if (option.same(set_true, window)) true_options.emplace(option.key);
  }
  EXPECT_EQ(true_options, true_by_default);
  // Of the 30 plain booleans found, the 13 listed above default to true.
  EXPECT_EQ(booleans, 30u);
}

}  // namespace
}  // namespace velmora::definition
