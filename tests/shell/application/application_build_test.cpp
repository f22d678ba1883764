/*
 * Builds the whole application against a FakeRuntime the test holds, then checks four things: the
 * runtime handed in is the one used, the groups are registered in a fixed order, a call through a
 * created webview is answered, and the groups' served commands match the access grants.
 * build_on_fake_runtime captures the runtime pointer inside the factory callback and keeps every
 * Built until the process ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "velmora/definition/app_context.hpp"
#include "velmora/shell/application/build_application.hpp"
#include "velmora/shell/application/window_creation.hpp"
#include "velmora/shell/protocol/wire_names.hpp"
#include "velmora/test_support/fake_runtime/fake_runtime.hpp"

namespace velmora::shell::application {
namespace {

using test_support::fake_runtime::FakeRuntime;
using ::testing::ElementsAre;

// The outcome of one build. runtime points into the runtime the application owns and stays null if
// the factory is never called.
struct Built {
  std::expected<Application, BuildError> application;
  FakeRuntime* runtime = nullptr;
};

// The whole build, on a runtime the test holds instead of the program's. As
// in the program, the application lives until the process ends: its groups
// hold the manager that holds them.
Built& build_on_fake_runtime() {
  // Allocated with new and never deleted, so no Built is destroyed, not even at exit.
  static auto* const kept = new std::vector<std::unique_ptr<Built>>;
  // The Built gets its final address before build_application runs, because the factory lambda
  // captures it by reference and writes runtime into it.
  Built& built = *kept->emplace_back(std::make_unique<Built>(std::unexpected(BuildError{}), nullptr));
  built.application = build_application(ApplicationBuilder::with_default_settings(),
                                        definition::build_app_context(assets::FrontEndAssetSet::empty()),
                                        [&built](runtime::RuntimeSettings settings) {
                                          auto made = std::make_unique<FakeRuntime>(std::move(settings));
                                          built.runtime = made.get();
                                          return made;
                                        });
  return built;
}

TEST(BuildApplication, RunsOnTheRuntimeItIsHandedWithEveryGroupInOrder) {
  auto& built = build_on_fake_runtime();
  ASSERT_TRUE(built.application);
  ASSERT_NE(built.runtime, nullptr);
  Application& application = *built.application;
  EXPECT_EQ(application.runtime.get(), built.runtime);
  EXPECT_EQ(application.manager->runtime, built.runtime);
  // These checks show that the builder's own settings reached the runtime: any_thread is off and a
  // key hook is installed.
  EXPECT_FALSE(built.runtime->settings.any_thread);
  // The key hook is the menus' stash, which holds no menu yet.
  ASSERT_TRUE(built.runtime->settings.key_press_hook);
  EXPECT_FALSE(built.runtime->settings.key_press_hook(runtime::KeyPress{}));

  // The exact order of the group names is checked, not just which names are present.
  EXPECT_THAT(application.manager->groups.names(), ElementsAre("path", "event", "window", "webview", "app", "resources",
                                                               "image", "menu", "__casement_channel__"));
}

TEST(BuildApplication, ACallThroughTheCreatedWebViewIsAnswered) {
  auto& built = build_on_fake_runtime();
  ASSERT_TRUE(built.application);
  ApplicationManager& manager = *built.application->manager;
  // Creating the first configured window is what gives the fake runtime a webview spec whose IPC
  // handler the test can call.
  ASSERT_TRUE(create_configured_window(manager.config.appSettings.windowList.at(0), manager));
  ASSERT_EQ(built.runtime->created.size(), 1u);
  const runtime::WebViewSpec& webview = built.runtime->created[0].webview;

  // The callback and error ids, plus the invoke key the manager holds, go in as headers.
  const runtime::IpcHeaderView headers[] = {{"Origin", "https://app.velmora.dev"},
                                            {"Content-Type", "application/json"},
                                            {"Casement-Callback", "1"},
                                            {"Casement-Error", "2"},
                                            {"Casement-Invoke-Key", manager.webview.invoke_key}};
  const runtime::IpcRequest request{
      .method = "POST", .path = "plugin%3Aapp%7Cversion", .headers = headers, .webview_label = webview.label};
  // The second argument supplies the request body when asked for; here it is an empty JSON object.
  const auto answer = webview.ipc_handler(request, [] { return std::vector<std::uint8_t>{'{', '}'}; });
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  // The package's version, from the application group.
  EXPECT_EQ(std::string(answer->body.begin(), answer->body.end()), "\"1.0.0\"");
}

TEST(BuildApplication, TheGroupsServeExactlyTheGrantsBesidesTheDocumentedUnservedOnes) {
  auto& built = build_on_fake_runtime();
  ASSERT_TRUE(built.application);
  ApplicationManager& manager = *built.application->manager;
  std::set<std::string> served;
  for (const auto& name : manager.groups.names()) {
    // The shell's own channel group lies outside the grants.
    if (name == protocol::channel_group_name) continue;
    // Each served command is named plugin:<group>|<command>, the same form the grant keys use.
    for (const auto& command : manager.groups.find(name)->served_commands())
      served.insert(fmt::format("plugin:{}|{}", name, command));
  }
  // Granted, and answered "not found", as docs/host-operations.md says; so is
  // every tray key, as the shell has no tray group.
  const std::set<std::string> unserved = {"plugin:app|register_listener", "plugin:app|remove_listener",
                                          "plugin:webview|internal_toggle_devtools", "plugin:window|activity_name",
                                          "plugin:window|scene_identifier"};
  std::set<std::string> granted;
  for (const auto& [key, grants] : manager.access_policy.allowedGrants)
    if (!key.starts_with("plugin:tray|")) granted.insert(key);

  // The served commands plus the documented unserved keys must equal the non-tray grants exactly.
  // A new command without a grant, or a grant without a command, therefore fails here.
  std::set<std::string> expected = served;
  expected.insert(unserved.begin(), unserved.end());
  EXPECT_EQ(expected, granted);
  std::set<std::string> both;
  std::ranges::set_intersection(served, unserved, std::inserter(both, both.end()));
  // The unserved list must not name any command that is actually served.
  EXPECT_TRUE(both.empty());
}

}  // namespace
}  // namespace velmora::shell::application
