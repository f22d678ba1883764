#include <gtest/gtest.h>

#include "velmora/shell/bridge/call_script.hpp"
#include "velmora/shell/bridge/json_text.hpp"

namespace velmora::shell::bridge {
namespace {

// The script is the call script of the tree called with its values, which go
// in as one JSON object, so no value can become code.
TEST(CallScript, ValuesGoInAsJsonAndNeverAsCode) {
  const std::string hostile = "\"; alert(1); \"";
  const std::string guard = "guard\"); alert(2); (\"";
  const std::string script = render_call_script({.message_processing_script = message_processing_script(),
                                                 .os_name = "linux",
                                                 .channel_fetch_key = "plugin:__casement_channel__|fetch",
                                                 .invoke_key = hostile,
                                                 .body_guard = guard});
  EXPECT_TRUE(script.starts_with("(// The page bridge")) << script.substr(0, 80);
  EXPECT_NE(script.find("\"invokeKey\":" + js_string(hostile)), std::string::npos);
  EXPECT_NE(script.find("\"bodyGuard\":" + js_string(guard)), std::string::npos);
  EXPECT_EQ(script.find(hostile), std::string::npos);
  EXPECT_NE(script.find(std::string(message_processing_script())), std::string::npos);
}

}  // namespace
}  // namespace velmora::shell::bridge
