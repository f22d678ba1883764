/*
 * Checks that the state store keeps the first record of each type and refuses later ones, that
 * asking for an absent type stops the process with a message naming that type, and that the
 * process environment reads the real command line.
 */
#include <gtest/gtest.h>

#include "velmora/platform/fatal_stop.hpp"
#include "velmora/shell/bridge/channel_data_queue.hpp"
#include "velmora/shell/groups/file_scope_set.hpp"
#include "velmora/shell/groups/process_environment.hpp"
#include "velmora/shell/groups/shared_state_store.hpp"

namespace velmora::shell::groups {
namespace {

TEST(SharedStateStore, TheFirstRecordOfATypeStays) {
  SharedStateStore store;
  EXPECT_TRUE(store.add(std::make_unique<ProcessEnvironment>(ProcessEnvironment{{"first"}})));
  // Refused because a ProcessEnvironment is already held; the get below still reads "first".
  EXPECT_FALSE(store.add(std::make_unique<ProcessEnvironment>(ProcessEnvironment{{"second"}})));
  EXPECT_TRUE(store.add(std::make_unique<FileScopeSet>()));
  EXPECT_EQ(store.get<ProcessEnvironment>().arguments, std::vector<std::string>{"first"});
}

TEST(SharedStateStore, ALookUpOfAMissingTypeIsAFatalStopNamingIt) {
  SharedStateStore store;
  try {
    (void)store.get<bridge::ChannelDataQueue>();
    FAIL() << "no stop";
  } catch (const platform::FatalStop& stop) {
    EXPECT_NE(stop.message.find("ChannelDataQueue"), std::string::npos) << stop.message;
  }
}

TEST(SharedStateStore, ProcessEnvironmentHoldsTheCommandLine) {
  const auto environment = ProcessEnvironment::from_command_line();
  ASSERT_FALSE(environment.arguments.empty());
  // Argument 0 is the running test program's path, so it contains the test binary's name.
  EXPECT_NE(environment.arguments[0].find("shell_groups_tests"), std::string::npos);
}

}  // namespace
}  // namespace velmora::shell::groups
