/*
 * Tests GroupStore: registering groups by name, running each group's initialization step, checking
 * plugin settings against groups that have steps, collecting page scripts, and stopping over a
 * poisoned store. CountingGroup counts its step's runs, can be told to fail, and answers with its
 * tag. StepFreeGroup has no step and supplies a page script. StoppingGroup's step calls
 * fatal_stop. tag_of looks a group up and calls it, to tell which registered instance answers.
 */
#include <gtest/gtest.h>

#include "velmora/platform/fatal_stop.hpp"
#include "velmora/shell/groups/app_group.hpp"
#include "velmora/shell/groups/group_store.hpp"

namespace velmora::shell::groups {
namespace {

// A group that counts its initialization step's runs and can be told to fail.
class CountingGroup final : public HostOperationGroup {
 public:
  // The step captures the run counter and the failure text. It counts first, so even a failing run
  // is counted.
  CountingGroup(std::string name, int* runs, std::string failure = {}, std::string tag = {})
      : HostOperationGroup(std::move(name),
                           [runs, failure](const ApplicationHandle&) -> std::expected<void, std::string> {
                             ++*runs;
                             if (!failure.empty()) return std::unexpected(failure);
                             return {};
                           }),
        tag_(std::move(tag)) {}
  bridge::CommandOutcome handle_command(const bridge::CommandCall&) override {
    return bridge::Payload{nlohmann::json(tag_)};
  }

 private:
  std::string tag_;
};

class StepFreeGroup final : public HostOperationGroup {
 public:
  explicit StepFreeGroup(std::string name) : HostOperationGroup(std::move(name)) {}
  bridge::CommandOutcome handle_command(const bridge::CommandCall&) override { return bridge::NoSuchCommand{}; }
  // Marked main-frame-only; for the name "path" the text is "let path = 1;".
  std::optional<PageScript> page_script() const override { return PageScript{"let " + name() + " = 1;", true}; }
};

std::string tag_of(const GroupStore& store, std::string_view name) {
  const bridge::Payload args = nlohmann::json::object();
  const bridge::CommandCaller caller;
  const std::span<const runtime::IpcHeaderView> headers;
  // The reply payload is the group's tag as a JSON string.
  auto outcome = store.find(name)->handle_command({"x", args, caller, headers});
  return std::get<nlohmann::json>(std::get<bridge::Payload>(outcome)).get<std::string>();
}

// Re-registering "path" takes it out of first place and appends it, giving event, window, path. An
// unregistered name finds nullptr.
TEST(GroupStore, ReRegisteringANameReplacesTheGroupAndMovesItToTheEnd) {
  GroupStore store;
  int runs = 0;
  for (const char* name : {"path", "event", "window"})
    ASSERT_TRUE(store.register_group(std::make_unique<CountingGroup>(name, &runs, "", "first"), {}, {}));
  ASSERT_TRUE(store.register_group(std::make_unique<CountingGroup>("path", &runs, "", "second"), {}, {}));
  EXPECT_EQ(store.names(), (std::vector<std::string>{"event", "window", "path"}));
  EXPECT_EQ(tag_of(store, "path"), "second");
  EXPECT_EQ(store.find("tray"), nullptr);
}

TEST(GroupStore, AFailedRegistrationLeavesTheStoreAsItWas) {
  GroupStore store;
  int runs = 0;
  ASSERT_TRUE(store.register_group(std::make_unique<CountingGroup>("menu", &runs, "", "kept"), {}, {}));
  // The replacement's step fails. The error carries the group name and the step's text, and the
  // earlier "menu" still answers.
  auto failed = store.register_group(std::make_unique<CountingGroup>("menu", &runs, "no menu today"), {}, {});
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().group, "menu");
  EXPECT_EQ(failed.error().text, "no menu today");
  EXPECT_EQ(failed.error().debug_form(), R"(GroupInitialization("menu", "no menu today"))");
  EXPECT_EQ(store.names(), (std::vector<std::string>{"menu"}));
  EXPECT_EQ(tag_of(store, "menu"), "kept");
}

// The settings give path an object, event 5 and app null. The CountingGroup "path" has a step and
// a non-null setting, so it is refused, with "plugins.path" named, before its step runs, and runs
// stays 0.
TEST(GroupStore, AGroupWithAStepTakesOnlyANullSetting) {
  GroupStore store;
  int runs = 0;
  const PluginSettings settings = {{"path", nlohmann::json{{"x", 1}}}, {"event", 5}, {"app", nullptr}};
  auto refused = store.register_group(std::make_unique<CountingGroup>("path", &runs), {}, settings);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().group, "path");
  EXPECT_NE(refused.error().text.find("plugins.path"), std::string::npos) << refused.error().text;
  EXPECT_EQ(runs, 0);
  // An explicit null is as good as no entry; a group without a step ignores its setting.
  EXPECT_TRUE(store.register_group(std::make_unique<AppGroup>(AppIdentity{}), {}, settings));
  EXPECT_TRUE(store.register_group(std::make_unique<StepFreeGroup>("event"), {}, settings));
}

// Registration runs each step at once, so path_runs is already 1. initialize_all runs no step
// again but hands every group the new handle. Afterwards the group reports no step.
TEST(GroupStore, StepsRunOnceAndTheSecondPassOnlyHandsTheHandleAgain) {
  GroupStore store;
  int path_runs = 0;
  int menu_runs = 0;
  ASSERT_TRUE(store.register_group(std::make_unique<CountingGroup>("path", &path_runs), {}, {}));
  ASSERT_TRUE(store.register_group(std::make_unique<CountingGroup>("menu", &menu_runs), {}, {}));
  EXPECT_EQ(path_runs, 1);

  // An empty ApplicationState subclass, only to make a non-empty handle.
  struct Later final : ApplicationState {};
  const ApplicationHandle later{std::make_shared<Later>()};
  ASSERT_TRUE(store.initialize_all(later, {}));
  EXPECT_EQ(path_runs, 1);
  EXPECT_EQ(menu_runs, 1);
  EXPECT_TRUE(store.find("path")->application_handle().has_value());
  EXPECT_FALSE(store.find("path")->has_initialization_step());
}

// The CountingGroup "app" supplies no page script, so only the two StepFreeGroups' scripts come
// back, in registration order.
TEST(GroupStore, PageScriptsComeInStoreOrderAsTheirGroupsGaveThem) {
  GroupStore store;
  int runs = 0;
  ASSERT_TRUE(store.register_group(std::make_unique<StepFreeGroup>("path"), {}, {}));
  ASSERT_TRUE(store.register_group(std::make_unique<CountingGroup>("app", &runs), {}, {}));
  ASSERT_TRUE(store.register_group(std::make_unique<StepFreeGroup>("event"), {}, {}));
  const auto scripts = store.page_scripts();
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(scripts[0].text, "let path = 1;");
  EXPECT_EQ(scripts[1].text, "let event = 1;");
  EXPECT_TRUE(scripts[0].main_frame_only);
}

}  // namespace
}  // namespace velmora::shell::groups

namespace velmora::shell::groups {
namespace {

// A group whose initialization step stops, as a failure inside a holder of
// the store's lock would.
class StoppingGroup final : public HostOperationGroup {
 public:
  StoppingGroup()
      : HostOperationGroup("stopping", [](const ApplicationHandle&) -> std::expected<void, std::string> {
          // The step never returns normally; fatal_stop throws FatalStop, as the test below
          // expects.
          platform::fatal_stop("the step failed");
        }) {}
  bridge::CommandOutcome handle_command(const bridge::CommandCall&) override { return bridge::NoSuchCommand{}; }
};

// The throw during registration leaves the store poisoned. The next initialize_all must then throw
// FatalStop with the "poisoned plugin store: " prefix instead of running.
TEST(GroupStore, AHolderThatFailedLeavesThePoisonedStoreToStopTheNextPass) {
  GroupStore store;
  ASSERT_TRUE(store.register_group(std::make_unique<StepFreeGroup>("path"), {}, {}));
  EXPECT_THROW((void)store.register_group(std::make_unique<StoppingGroup>(), {}, {}), platform::FatalStop);
  try {
    (void)store.initialize_all({}, {});
    FAIL() << "the second pass went on over a poisoned store";
  } catch (const platform::FatalStop& stop) {
    EXPECT_TRUE(stop.message.starts_with("poisoned plugin store: ")) << stop.message;
  }
}

// Without a failure, initialize_all can be repeated, and each pass succeeds.
TEST(GroupStore, AnUnpoisonedStorePassesAgain) {
  GroupStore store;
  ASSERT_TRUE(store.register_group(std::make_unique<StepFreeGroup>("path"), {}, {}));
  EXPECT_TRUE(store.initialize_all({}, {}));
  EXPECT_TRUE(store.initialize_all({}, {}));
}

}  // namespace
}  // namespace velmora::shell::groups
