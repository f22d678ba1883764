/*
 * Checks that the path page script ends by passing its settings for the named system: delimiter
 * ";" and separator "\" for windows, and ":" with "/" for linux.
 */
#include <gtest/gtest.h>

#include "velmora/shell/groups/path_page_script.hpp"

namespace velmora::shell::groups {
namespace {

TEST(PageScripts, PathSeparatorsFollowTheOperatingSystem) {
  const std::string windows = path_page_script("windows");
  EXPECT_TRUE(windows.ends_with(R"()({"delimiter":";","internals":"__CASEMENT_INTERNALS__","sep":"\\"}))")) << windows;
  const std::string linux = path_page_script("linux");
  EXPECT_TRUE(linux.ends_with(R"()({"delimiter":":","internals":"__CASEMENT_INTERNALS__","sep":"/"}))")) << linux;
}

}  // namespace
}  // namespace velmora::shell::groups
