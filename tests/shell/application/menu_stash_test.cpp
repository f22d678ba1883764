/*
 * Tests that MenuStash offers a key press to its stashed menus and reports whether one of them
 * consumed it. AcceleratorMenu consumes only presses with its own keysym and counts each
 * activation through a counter the test owns.
 */
#include <gtest/gtest.h>

#include "velmora/shell/groups/menu_stash.hpp"

namespace velmora::shell::application {
namespace {

class AcceleratorMenu final : public groups::StashedMenu {
 public:
  AcceleratorMenu(std::uint32_t keysym, int* activations) : keysym_(keysym), activations_(activations) {}
  bool activate_accelerator(const runtime::KeyPress& press) override {
    if (press.keysym != keysym_) return false;
    ++*activations_;
    return true;
  }

 private:
  std::uint32_t keysym_;
  int* activations_;
};

TEST(MenuStash, AnEmptyStashConsumesNoKey) {
  groups::MenuStash stash;
  EXPECT_FALSE(stash.translate(runtime::KeyPress{"main", 's', runtime::key_modifier_control}));
}

TEST(MenuStash, ThePressGoesToOneMenuOnlyAndOthersPassThrough) {
  groups::MenuStash stash;
  int first = 0;
  int second = 0;
  stash.put("a", std::make_shared<AcceleratorMenu>('s', &first));
  stash.put("b", std::make_shared<AcceleratorMenu>('s', &second));
  // Both menus match 's', yet the activations add up to one. The press stops at the first menu
  // that consumes it, and the test leaves open which menu that is.
  EXPECT_TRUE(stash.translate(runtime::KeyPress{"main", 's', runtime::key_modifier_control}));
  EXPECT_EQ(first + second, 1);
  // No menu matches 'q', so the press passes through unconsumed.
  EXPECT_FALSE(stash.translate(runtime::KeyPress{"main", 'q', runtime::key_modifier_control}));

  stash.remove("a");
  stash.remove("b");
  EXPECT_FALSE(stash.contains("a"));
  // After both removals the stash is empty again and consumes nothing.
  EXPECT_FALSE(stash.translate(runtime::KeyPress{"main", 's', runtime::key_modifier_control}));
}

}  // namespace
}  // namespace velmora::shell::application
