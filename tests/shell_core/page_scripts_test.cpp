/*
 * Checks the text of the scripts injected into pages. wrap_page_script puts a script inside its
 * own immediately called function, and path_page_script embeds the path delimiter and separator
 * for the named system. render_call_script fills its template with values written as JSON string
 * literals, plus the message processing script.
 */
#include <gtest/gtest.h>

#include "velmora/shell/bridge/call_script.hpp"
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
  // "linux" gets ":" between paths and "/" within them, where "windows" gets ";" and a backslash.
  const std::string linux = path_page_script("linux");
  EXPECT_NE(linux.find(R"({"delimiter":":","sep":"/"})"), std::string::npos) << linux;
}

TEST(CallScript, ValuesGoInAsJsonStringsAndNeverAsCode) {
  // The value holds a quote and a template placeholder. The first check below finds both kept
  // inside one JSON string, so neither became code nor was replaced.
  const std::string hostile = "\"; alert(1); \"@OS_NAME@";
  const std::string script =
      bridge::render_call_script({.message_processing_script = bridge::message_processing_script(),
                                  .os_name = "linux",
                                  .channel_fetch_key = "plugin:__casement_channel__|fetch",
                                  .invoke_key = hostile});
  EXPECT_NE(script.find(R"(const invokeKey = "\"; alert(1); \"@OS_NAME@";)"), std::string::npos);
  EXPECT_NE(script.find(R"(const osName = "linux";)"), std::string::npos);
  EXPECT_NE(script.find(R"(const channelFetchKey = "plugin:__casement_channel__|fetch";)"), std::string::npos);
  EXPECT_NE(script.find(std::string(bridge::message_processing_script())), std::string::npos);
  // Together with the check above, the rendered script holds the message processing script itself
  // and no @PROCESS_MESSAGE@ marker.
  EXPECT_EQ(script.find("@PROCESS_MESSAGE@"), std::string::npos);
}

}  // namespace
}  // namespace velmora::shell::groups
