// The web view group: every web view with its window, and where one sits.

#include <gtest/gtest.h>

#include "group_call.hpp"
#include "velmora/shell/groups/webview_group.hpp"
#include "velmora/test_support/fake_runtime/fake_window_system.hpp"

namespace velmora::shell::groups {
namespace {

using testing::answer;

// Without a fourth argument, answer calls as "main", as the first size reply shows; the fourth
// argument makes "side" the caller, while a "label" argument names a view whoever the caller is.
TEST(WebViewGroupTest, AnswersTheCallingWebViewUnlessALabelNamesAnother) {
  test_support::fake_runtime::FakeWindowSystem system;
  // Each pair is a view label and its window's label; both views sit in window "main".
  system.webview_list = {{"main", "main"}, {"side", "main"}};
  system.views["main"].extent = {1200, 800};
  system.views["side"].at = {900, 20};
  system.views["side"].extent = {300, 780};
  WebViewGroup group(system);

  EXPECT_EQ(answer(group, "get_all_webviews", "{}"),
            R"([{"label":"main","windowLabel":"main"},{"label":"side","windowLabel":"main"}])");
  EXPECT_EQ(answer(group, "webview_size", "{}"), R"({"height":800,"width":1200})");
  EXPECT_EQ(answer(group, "webview_position", "{}", "side"), R"({"x":900,"y":20})");
  EXPECT_EQ(answer(group, "webview_size", R"({"label":"side"})"), R"({"height":780,"width":300})");
  // Errors are prefixed with the group and command, here webview.webview_position.
  EXPECT_EQ(answer(group, "webview_position", R"({"label":"nope"})"),
            R"(error: webview.webview_position: no web view labelled "nope")");
  EXPECT_EQ(answer(group, "webview_size", R"({"label":false})"),
            R"(error: webview.webview_size: argument "label" must be a string, found boolean)");
  // Setters, closing and devtools are not served by this group and answer "no such command".
  for (std::string_view command : {"internal_toggle_devtools", "set_webview_size", "webview_close"})
    EXPECT_EQ(answer(group, command, "{}"), "no such command") << command;
}

}  // namespace
}  // namespace velmora::shell::groups
