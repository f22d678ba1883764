#include <gtest/gtest.h>

#include "velmora/shell/groups/page_script.hpp"
#include "velmora/shell/groups/path_page_script.hpp"

namespace velmora::shell::groups {
namespace {

TEST(PageScripts, EachGroupScriptIsWrappedInItsOwnFunction) {
  EXPECT_EQ(wrap_page_script("let a = 1;"), "(function () { let a = 1; })();");
}

TEST(PageScripts, PathSeparatorsFollowTheOperatingSystem) {
  const std::string windows = path_page_script("windows");
  EXPECT_NE(windows.find(R"({"delimiter":";","sep":"\\"})"), std::string::npos) << windows;
  const std::string linux = path_page_script("linux");
  EXPECT_NE(linux.find(R"({"delimiter":":","sep":"/"})"), std::string::npos) << linux;
}

}  // namespace
}  // namespace velmora::shell::groups
