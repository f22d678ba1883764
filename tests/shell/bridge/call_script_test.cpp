#include <gtest/gtest.h>

#include "velmora/shell/bridge/call_script.hpp"

namespace velmora::shell::bridge {
namespace {

TEST(CallScript, ValuesGoInAsJsonStringsAndNeverAsCode) {
  const std::string hostile = "\"; alert(1); \"@OS_NAME@";
  const std::string script = render_call_script({.message_processing_script = message_processing_script(),
                                                 .os_name = "linux",
                                                 .channel_fetch_key = "plugin:__casement_channel__|fetch",
                                                 .invoke_key = hostile,
                                                 .body_guard = "guard\"); alert(2); (\""});
  EXPECT_NE(script.find(R"(const invokeKey = "\"; alert(1); \"@OS_NAME@";)"), std::string::npos);
  EXPECT_NE(script.find(R"(const bodyGuard = "guard\"); alert(2); (\"";)"), std::string::npos);
  EXPECT_NE(script.find(R"(const osName = "linux";)"), std::string::npos);
  EXPECT_NE(script.find(R"(const channelFetchKey = "plugin:__casement_channel__|fetch";)"), std::string::npos);
  EXPECT_NE(script.find(std::string(message_processing_script())), std::string::npos);
  EXPECT_EQ(script.find("@PROCESS_MESSAGE@"), std::string::npos);
}

}  // namespace
}  // namespace velmora::shell::bridge
