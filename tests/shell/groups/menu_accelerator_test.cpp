/*
 * Checks the accelerator parser and matcher against tables of cases. Each well-formed text must
 * parse to an expected modifier mask and key symbol. Each malformed text must fail with an error
 * that quotes the text and gives a reason. A key press matches only when its modifiers equal the
 * accelerator's exactly, while the letter case of the key may differ.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "velmora/shell/groups/menu_accelerator.hpp"

namespace velmora::shell::groups {
namespace {

// Several spellings fold into one bit: CmdOrCtrl, CommandOrControl and Ctrl give the control bit,
// and Option gives the alt bit. Letter keys come back lower case whatever case the text used, and
// a named key such as Plus gives its character.
TEST(MenuAcceleratorTest, ParsesTheUsualForms) {
  struct Case {
    const char* text;
    std::uint32_t modifiers;
    std::uint32_t keysym;
  };
  const Case cases[] = {
      {"CmdOrCtrl+Shift+S", runtime::key_modifier_control | runtime::key_modifier_shift, 's'},
      {"CommandOrControl+Q", runtime::key_modifier_control, 'q'},
      {"alt+f4", runtime::key_modifier_alt, 0xffc1},
      {"Ctrl+Alt+Delete", runtime::key_modifier_control | runtime::key_modifier_alt, 0xffff},
      {"Super+Space", runtime::key_modifier_super, ' '},
      {"F12", 0, 0xffc9},
      {"Shift+F24", runtime::key_modifier_shift, 0xffd5},
      {"Ctrl+Plus", runtime::key_modifier_control, '+'},
      {"Ctrl+,", runtime::key_modifier_control, ','},
      {"Ctrl+0", runtime::key_modifier_control, '0'},
      {"Option+ArrowUp", runtime::key_modifier_alt, 0xff52},
  };
  for (const auto& c : cases) {
    auto parsed = parse_accelerator(c.text);
    // The streamed message is evaluated only when the assertion fails, so error() is read only on
    // a failed parse, and ASSERT stops the test before *parsed is used.
    ASSERT_TRUE(parsed.has_value()) << c.text << ": " << parsed.error();
    EXPECT_EQ(*parsed, (runtime::Accelerator{c.modifiers, c.keysym})) << c.text;
  }
}

// Every error shares the prefix with the quoted text, so only the reason varies. An empty part is
// reported before any modifier check. A repeated modifier is caught across spellings, as CmdOrCtrl
// then Control shows. F0 and F25 are refused while F12 and F24 above parse.
TEST(MenuAcceleratorTest, RefusesMalformedTextsWithTheReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"", "it is empty"},
      {"Ctrl+", "a part between \"+\" signs is empty"},
      {"Ctrl++S", "a part between \"+\" signs is empty"},
      {"Ctrl+Shift", "it names no key"},
      {"Ctrl+S+Shift", "only the last part may be a key"},
      {"Ctrl+A+B", "only the last part may be a key"},
      {"Ctrl+Ctrl+S", "\"Ctrl\" repeats a modifier"},
      {"CmdOrCtrl+Control+S", "\"Control\" repeats a modifier"},
      {"Hyper+S", "\"Hyper\" is neither a modifier nor a key"},
      {"Ctrl+F0", "\"F0\" is neither a modifier nor a key"},
      {"Ctrl+F25", "\"F25\" is neither a modifier nor a key"},
      {"Ctrl+é", "\"é\" is neither a modifier nor a key"},
  };
  // The whole error text is compared, so a change to the prefix or to the quoting breaks every
  // case.
  for (const auto& c : cases) {
    auto parsed = parse_accelerator(c.text);
    ASSERT_FALSE(parsed.has_value()) << c.text;
    EXPECT_EQ(parsed.error(), fmt::format("invalid accelerator \"{}\": {}", c.text, c.reason));
  }
}

// The key's letter case is ignored, so 'S' matches 's', and an empty window label still matches.
// The modifier mask must be equal: a press that lacks shift fails, and so does one with an extra
// alt.
TEST(MenuAcceleratorTest, MatchesExactlyItsModifiersAndItsKeyInEitherCase) {
  const runtime::Accelerator save{runtime::key_modifier_control | runtime::key_modifier_shift, 's'};
  EXPECT_TRUE(accelerator_matches(save, {.window_label = "main", .keysym = 'S', .modifiers = save.modifiers}));
  EXPECT_TRUE(accelerator_matches(save, {.window_label = "", .keysym = 's', .modifiers = save.modifiers}));
  EXPECT_FALSE(
      accelerator_matches(save, {.window_label = "main", .keysym = 's', .modifiers = runtime::key_modifier_control}));
  EXPECT_FALSE(accelerator_matches(
      save, {.window_label = "main", .keysym = 's', .modifiers = save.modifiers | runtime::key_modifier_alt}));
  EXPECT_FALSE(accelerator_matches(save, {.window_label = "main", .keysym = 'd', .modifiers = save.modifiers}));
}

}  // namespace
}  // namespace velmora::shell::groups
