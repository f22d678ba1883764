/*
 * Tests check_access, which takes a policy and a call made of a command key, a call origin, a
 * window label and a web-view label, and returns either success or an error string. The first test
 * runs a table of calls against the policy that build_access_policy("main") produces. A fixture
 * then builds small policies by hand, using make_access_policy with an empty ManifestTable and
 * hand-filled ResolvedTables, to cover remote grants, web-view patterns, deny entries and guarded
 * app commands.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "velmora/definition/access_check.hpp"
#include "velmora/platform/must_succeed.hpp"

namespace velmora::definition {
namespace {

// Built once, on first use, and shared by every case in the table.
const AccessPolicy& built_policy() {
  static const AccessPolicy built = build_access_policy("main");
  return built;
}

constexpr CallOrigin local{OriginKind::Local, "https://app.velmora.dev/"};
constexpr CallOrigin remote{OriginKind::Remote, "https://elsewhere.example/"};

struct CheckCase {
  std::string_view name;
  std::string_view key;
  CallOrigin origin;
  std::string_view label;  // both window and web-view label, as in the one-window shell
  bool passes;
};

TEST(AccessCheck, BuiltPolicyAdmitsOnlyGrantedKeysFromLocalMain) {
  // Keys and labels must match exactly: a change of case, a trailing blank, or a longer or shorter
  // label all fail. Keys missing from the grants fail too, even in plugin groups that hold granted
  // keys. A key without the "plugin:" prefix passes for a local origin with any label but not for
  // a remote origin.
  const CheckCase cases[] = {
      {"granted", "plugin:window|title", local, "main", true},
      {"granted tray key", "plugin:tray|set_icon", local, "main", true},
      {"remote origin", "plugin:window|title", remote, "main", false},
      {"label case", "plugin:window|title", local, "Main", false},
      {"longer label", "plugin:window|title", local, "main2", false},
      {"shorter label", "plugin:window|title", local, "mai", false},
      {"label trailing blank", "plugin:window|title", local, "main ", false},
      {"empty label", "plugin:window|title", local, "", false},
      {"group keeps core:", "plugin:core:window|title", local, "main", false},
      {"key case", "plugin:window|Title", local, "main", false},
      {"key trailing blank", "plugin:window|title ", local, "main", false},
      {"log group", "plugin:log|log", local, "main", false},
      {"uncatalogued in set", "plugin:window|start_dragging", local, "main", false},
      {"app_hide", "plugin:app|app_hide", local, "main", false},
      {"app command local", "velmora_own_command", local, "main", true},
      {"app command other label", "velmora_own_command", local, "other", true},
      {"app command remote", "velmora_own_command", remote, "main", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same label is passed as both the window label and the web-view label.
    const auto result = check_access(built_policy(), {c.key, c.origin, c.label, c.label});
    EXPECT_EQ(result.has_value(), c.passes);
    if (!result) {
      // Every refusal gives the same message, built from the key as it was passed.
      EXPECT_EQ(result.error(), "Command " + std::string(c.key) + " not allowed by ACL");
    }
  }
}

// A small policy of our own for what the built one never holds.
class AccessCheckOwnPolicy : public ::testing::Test {
 protected:
  // Every pattern text used here compiles, so must_succeed unwraps the result directly.
  static base::WildcardPattern pattern(std::string_view text) {
    return platform::must_succeed(base::WildcardPattern::compile(text));
  }
  // Moves the grant into a fresh one-element vector, the shape that allowedGrants and deniedGrants
  // values take.
  static std::vector<CommandGrant> one(CommandGrant grant) {
    std::vector<CommandGrant> grants;
    grants.push_back(std::move(grant));
    return grants;
  }

  // The ManifestTable is empty, so only the grants each test puts in resolved are present.
  AccessPolicy make(ResolvedTables resolved) { return make_access_policy(ManifestTable{}, std::move(resolved)); }
};

TEST_F(AccessCheckOwnPolicy, RemoteGrantPassesOnlyForMatchingPageAddress) {
  CommandGrant grant;
  // RemoteContext holds the address pattern both as text and in compiled form.
  grant.executionContext = RemoteContext{"https://app.velmora.dev/*", pattern("https://app.velmora.dev/*")};
  grant.windowPatterns.push_back(pattern("main"));
  ResolvedTables resolved;
  resolved.allowedGrants.emplace("plugin:window|title", one(std::move(grant)));
  const AccessPolicy policy = make(std::move(resolved));

  const CallOrigin matching{OriginKind::Remote, "https://app.velmora.dev/settings"};
  // This address starts like the allowed one, but where the pattern needs "/" right after the host
  // it has ".evil.example", so it does not match.
  const CallOrigin other_host{OriginKind::Remote, "https://app.velmora.dev.evil.example/"};
  EXPECT_TRUE(check_access(policy, {"plugin:window|title", matching, "main", "main"}));
  EXPECT_FALSE(check_access(policy, {"plugin:window|title", other_host, "main", "main"}));
  // A remote grant refuses a local origin, and its window pattern must still match the label.
  EXPECT_FALSE(check_access(policy, {"plugin:window|title", local, "main", "main"}));
  EXPECT_FALSE(check_access(policy, {"plugin:window|title", matching, "other", "other"}));
}

TEST_F(AccessCheckOwnPolicy, WebviewPatternAloneSuffices) {
  CommandGrant grant;
  grant.webviewPatterns.push_back(pattern("panel-*"));
  ResolvedTables resolved;
  resolved.allowedGrants.emplace("plugin:webview|webview_size", one(std::move(grant)));
  const AccessPolicy policy = make(std::move(resolved));

  // A grant with only a web-view pattern is met by the web-view label alone; swapping the two
  // labels fails.
  EXPECT_TRUE(check_access(policy, {"plugin:webview|webview_size", local, "main", "panel-1"}));
  EXPECT_FALSE(check_access(policy, {"plugin:webview|webview_size", local, "panel-1", "main"}));
}

TEST_F(AccessCheckOwnPolicy, DeniedKeyRefusesDespiteAGrant) {
  CommandGrant allowed;
  allowed.windowPatterns.push_back(pattern("main"));
  CommandGrant denied;
  denied.windowPatterns.push_back(pattern("main"));
  ResolvedTables resolved;
  resolved.allowedGrants.emplace("plugin:window|title", one(std::move(allowed)));
  resolved.deniedGrants.emplace("plugin:window|title", one(std::move(denied)));
  const AccessPolicy policy = make(std::move(resolved));

  // A deny entry whose pattern matches beats an allow entry for the same key, and the refusal
  // reads the same as for a missing grant.
  const auto result = check_access(policy, {"plugin:window|title", local, "main", "main"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Command plugin:window|title not allowed by ACL");
}

TEST_F(AccessCheckOwnPolicy, GuardedAppCommandsNeedAGrant) {
  ResolvedTables resolved;
  // With guardAppCommands set and no grant for it, a non-plugin key that passed under the built
  // policy is refused.
  resolved.guardAppCommands = true;
  const AccessPolicy policy = make(std::move(resolved));

  const auto result = check_access(policy, {"velmora_own_command", local, "main", "main"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Command velmora_own_command not allowed by ACL");
}

}  // namespace
}  // namespace velmora::definition
