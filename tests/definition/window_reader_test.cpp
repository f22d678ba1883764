/*
 * Checks read_window_definition against JSON text. One table pairs accepted objects with
 * predicates over the resulting WindowDefinition. Another pairs rejected inputs with a fragment
 * the error message must contain. Labels are checked both through is_valid_window_label and
 * through the reader. default_values_in_order walks window_options() to build the array form. The
 * array tests then read a full-length array to the defaults with two entries changed, and expect
 * one value too few or too many to fail.
 */
#include "velmora/definition/window_reader.hpp"

#include <gtest/gtest.h>

#include <string>

#include "velmora/definition/window_label.hpp"
#include "velmora/definition/window_options.hpp"

namespace velmora::definition {
namespace {

// One accepted case: the JSON text and a predicate that must hold for the definition read from it.
// PrintTo makes gtest show a failing case by its JSON text rather than by raw bytes.
struct Accepted {
  const char* json;
  // A plain function pointer, so captureless lambdas and each url_is instantiation convert to it.
  bool (*holds)(const WindowDefinition&);
  friend void PrintTo(const Accepted& c, std::ostream* os) { *os << c.json; }
};

class ReaderAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(ReaderAccepts, ReadsTheOption) {
  const auto read = read_window_definition(std::string_view(GetParam().json));
  // The ASSERT stops the test before *read is used on failure. gtest evaluates the streamed
  // message only when the assertion fails, so read.error() is reached only when there is no value.
  ASSERT_TRUE(read.has_value()) << read.error().message;
  EXPECT_TRUE(GetParam().holds(*read));
}

template <class Kind>
bool url_is(const WindowDefinition& w) {
  return std::holds_alternative<Kind>(w.url);
}

// An empty object must equal a default WindowDefinition. Aliases such as min-width and
// disable_input_accessory_view fill the same field as the camelCase key. An unknown titleBarStyle
// such as "overlaid" becomes Standard, an unknown theme such as "sepia" becomes Light, and a null
// theme stays unset.
INSTANTIATE_TEST_SUITE_P(
    Table, ReaderAccepts,
    ::testing::Values(
        Accepted{R"({})", [](const WindowDefinition& w) { return w == WindowDefinition{}; }},
        Accepted{R"({"label": "Main-2/a:b_C"})", [](const WindowDefinition& w) { return w.label == "Main-2/a:b_C"; }},
        Accepted{R"({"minWidth": 100})", [](const WindowDefinition& w) { return w.minWidth == 100.0; }},
        Accepted{R"({"min-width": 100.5})", [](const WindowDefinition& w) { return w.minWidth == 100.5; }},
        Accepted{R"({"disable-input-accessory-view": true})",
                 [](const WindowDefinition& w) { return w.disableInputAccessoryView; }},
        Accepted{R"({"disable_input_accessory_view": true})",
                 [](const WindowDefinition& w) { return w.disableInputAccessoryView; }},
        Accepted{R"({"windowClassname": "frame"})",
                 [](const WindowDefinition& w) { return w.windowClassname == "frame"; }},
        // A left-out option keeps its default; others are read.
        Accepted{R"({"width": 300, "visible": false})",
                 [](const WindowDefinition& w) { return w.width == 300 && !w.visible && w.height == 600 && w.focus; }},
        // The url's kind comes from its text.
        Accepted{R"({"url": "https://example.com/x"})", url_is<ExternalUrl>},
        Accepted{R"({"url": "HTTP://example.com/"})", url_is<ExternalUrl>},
        Accepted{R"({"url": "casement://localhost/"})", url_is<CustomSchemeUrl>},
        Accepted{R"({"url": "pages/about.html"})", url_is<AppPath>},
        Accepted{R"({"url": "https://[::1"})", url_is<AppPath>},
        // Style and theme: any text, compared in lower case.
        Accepted{R"({"titleBarStyle": "OVERLAY"})",
                 [](const WindowDefinition& w) { return w.titleBarStyle == TitleBarStyle::Overlay; }},
        Accepted{R"({"title-bar-style": "Transparent"})",
                 [](const WindowDefinition& w) { return w.titleBarStyle == TitleBarStyle::Transparent; }},
        Accepted{R"({"titleBarStyle": "overlaid"})",
                 [](const WindowDefinition& w) { return w.titleBarStyle == TitleBarStyle::Standard; }},
        Accepted{R"({"theme": "DaRk"})", [](const WindowDefinition& w) { return w.theme == Theme::Dark; }},
        Accepted{R"({"theme": "sepia"})", [](const WindowDefinition& w) { return w.theme == Theme::Light; }},
        Accepted{R"({"theme": null})", [](const WindowDefinition& w) { return !w.theme.has_value(); }},
        Accepted{R"({"preventOverflow": true})",
                 [](const WindowDefinition& w) { return w.preventOverflow == OverflowGuard(true); }},
        Accepted{R"({"prevent-overflow": {"width": 10, "height": 20}})",
                 [](const WindowDefinition& w) {
                   // preventOverflow takes either a boolean or a margin object with width and
                   // height. Both forms are compared through OverflowGuard.
                   return w.preventOverflow == OverflowGuard(OverflowMargin{10, 20});
                 }},
        Accepted{R"({"backgroundColor": {"red": 1, "green": 2, "blue": 3, "alpha": 255}})",
                 [](const WindowDefinition& w) {
                   // backgroundColor is read from four named components. Here each is within
                   // 0..255, since 256 is rejected below.
                   return w.backgroundColor == Color{1, 2, 3, 255};
                 }},
        Accepted{R"({"windowEffects": {"effects": ["blur"], "state": "followsWindowActiveState", "radius": 4.5}})",
                 [](const WindowDefinition& w) {
                   // The effect state is written in camelCase, and the radius may be fractional.
                   // The fourth member is not given in the JSON, so it must stay empty.
                   return w.windowEffects == WindowEffects{{"blur"}, EffectState::FollowsWindowActiveState, 4.5, {}};
                 }},
        Accepted{R"({"dataStoreIdentifier": [0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,255]})",
                 [](const WindowDefinition& w) {
                   // Exactly 16 numbers are read as bytes. Checking index 15 for 255 shows that
                   // the last position and the top byte value both come through.
                   return w.dataStoreIdentifier.has_value() && (*w.dataStoreIdentifier)[15] == 255;
                 }},
        Accepted{R"({"backgroundThrottling": "suspend", "scrollBarStyle": "fluentOverlay"})",
                 [](const WindowDefinition& w) {
                   // Unlike titleBarStyle and theme, these two match exact camelCase names; the
                   // rejected table shows that "Suspend" and "fluentoverlay" fail.
                   return w.backgroundThrottling == BackgroundThrottling::Suspend &&
                          w.scrollBarStyle == ScrollBarStyle::FluentOverlay;
                 }}));

// One rejected case. name becomes the gtest case name through the lambda at the end of the
// instantiation, and because is searched for as a substring of the message.
struct Rejected {
  const char* name;
  const char* json;
  const char* because;  // a part of the message
  friend void PrintTo(const Rejected& c, std::ostream* os) { *os << c.json; }
};

class ReaderRejects : public ::testing::TestWithParam<Rejected> {};

TEST_P(ReaderRejects, ReportsAnInvalidObject) {
  const auto read = read_window_definition(std::string_view(GetParam().json));
  ASSERT_FALSE(read.has_value());
  // A substring match, so the reader may add context around the expected fragment.
  EXPECT_NE(read.error().message.find(GetParam().because), std::string::npos) << read.error().message;
}

// Keys are case-sensitive and only some options have aliases; window-classname has none. A key and
// its alias together count as a repeat. A two-element array is refused with its count, "got 2".
// Booleans do not accept 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ReaderRejects,
    ::testing::Values(
        Rejected{"not_json", R"({"width": )", "not valid JSON"},
        Rejected{"not_an_object", R"(42)", "expected a window object"},
        Rejected{"short_array", R"(["main", true])", "got 2"},
        Rejected{"unknown_key", R"({"colour": "red"})", "unknown window option `colour`"},
        Rejected{"key_case", R"({"Width": 300})", "unknown window option `Width`"},
        Rejected{"alias_case", R"({"minwidth": 300})", "unknown window option `minwidth`"},
        Rejected{"no_alias_for_class_name", R"({"window-classname": "frame"})",
                 "unknown window option `window-classname`"},
        Rejected{"repeated_key", R"({"width": 300, "width": 400})", "key `width` given twice"},
        Rejected{"key_and_alias", R"({"minWidth": 300, "min-width": 400})", "`minWidth` given twice"},
        Rejected{"repeated_nested_key", R"({"trafficLightPosition": {"x": 1, "y": 2, "x": 3}})", "key `x` given twice"},
        Rejected{"wrong_kind", R"({"width": "wide"})", "`width`: expected a number"},
        Rejected{"integer_as_boolean", R"({"visible": 1})", "`visible`: expected a boolean"},
        Rejected{"throttling_case", R"({"backgroundThrottling": "Suspend"})",
                 "`backgroundThrottling`: expected one of"},
        Rejected{"scroll_bar_style_case", R"({"scrollBarStyle": "fluentoverlay"})",
                 "`scrollBarStyle`: expected one of"},
        Rejected{"theme_not_text", R"({"theme": 1})", "`theme`: expected a text"},
        Rejected{"short_store_identifier", R"({"dataStoreIdentifier": [1, 2]})", "16 bytes"},
        Rejected{"color_component_too_large",
                 R"({"backgroundColor": {"red": 256, "green": 0, "blue": 0, "alpha": 0}})", "field `red`"},
        Rejected{"color_component_missing", R"({"backgroundColor": {"red": 1}})", "missing field `green`"},
        Rejected{"negative_margin", R"({"preventOverflow": {"width": -1, "height": 0}})", "field `width`"},
        Rejected{"unknown_effect_field", R"({"windowEffects": {"effects": [], "blur": 1}})", "unknown field `blur`"},
        Rejected{"proxy_not_an_address", R"({"proxyUrl": "no scheme"})", "`proxyUrl`: invalid address"}),
    [](const auto& info) { return std::string(info.param.name); });

// The empty label passes. A space, a dot, a tab, '*' or any non-ASCII byte fails, and the reader
// then reports the single fixed message.
TEST(WindowLabel, OnlyTheAllowedCharactersPass) {
  for (const char* label : {"main", "Main_2", "a-b/c:d", ""}) {
    EXPECT_TRUE(is_valid_window_label(label)) << label;
  }
  for (const char* label : {"main window", "main.1", "caf\xC3\xA9", "tab\t", "a*"}) {
    EXPECT_FALSE(is_valid_window_label(label)) << label;
    // Building the object with nlohmann::json escapes the tab and the UTF-8 bytes properly in the
    // dumped text.
    const auto read = read_window_definition(nlohmann::json{{"label", label}}.dump());
    ASSERT_FALSE(read.has_value()) << label;
    EXPECT_EQ(read.error().message, "Window labels must only include alphanumeric characters, `-`, `/`, `:` and `_`.");
  }
}

// The array form: every option value in declared order.
nlohmann::json default_values_in_order() {
  using nlohmann::json;
  // The array has one entry per option, in the order of window_options(), so each index stands for
  // one option.
  json values = json::array();
  for (const WindowOption& option : window_options()) {
    const std::string_view key = option.key;
    // These options get explicit values that must read back as the defaults.
    // HoldsAllValuesInDeclaredOrder compares the result with a default WindowDefinition apart from
    // title and minWidth.
    if (key == "label")
      values.push_back("main");
    else if (key == "url")
      values.push_back("index.html");
    else if (key == "title")
      values.push_back(default_window_title);
    else if (key == "width")
      values.push_back(800);
    else if (key == "height")
      values.push_back(600);
    else if (key == "titleBarStyle")
      values.push_back("standard");
    else if (key == "scrollBarStyle")
      values.push_back("default");
    else {
      // A boolean takes its default; any other option is optional.
      WindowDefinition probe;
      // A false result from option.read means the value was taken. If writing true leaves the
      // probe equal to a default definition, true is the option's default. The false branch is
      // tried next, and an option that matches neither gets null.
      if (!option.read(json(true), probe) && option.same(probe, WindowDefinition{}))
        values.push_back(true);
      else if (!option.read(json(false), probe) && option.same(probe, WindowDefinition{}))
        values.push_back(false);
      else
        values.push_back(nullptr);
    }
  }
  return values;
}

TEST(WindowArray, HoldsAllValuesInDeclaredOrder) {
  nlohmann::json values = default_values_in_order();
  // 61 is the number of options the array must cover.
  ASSERT_EQ(values.size(), 61u);
  // By declared order, index 19 holds title and index 10 holds minWidth.
  values[19] = "Array";  // title
  values[10] = 320;      // minWidth
  const auto read = read_window_definition(values.dump());
  ASSERT_TRUE(read.has_value()) << read.error().message;
  WindowDefinition expected;
  expected.title = "Array";
  expected.minWidth = 320;
  EXPECT_EQ(*read, expected);
}

TEST(WindowArray, NeedsExactlyAllValues) {
  nlohmann::json values = default_values_in_order();
  // Dropping the last value leaves 60 entries. The two pushes below then give 62, and both lengths
  // must be refused.
  values.erase(values.size() - 1);
  EXPECT_FALSE(read_window_definition(values.dump()).has_value()) << "60 values";
  values.push_back(true);
  values.push_back(true);
  EXPECT_FALSE(read_window_definition(values.dump()).has_value()) << "62 values";
}

}  // namespace
}  // namespace velmora::definition
