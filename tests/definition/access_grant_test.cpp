/*
 * Pins down the allowed grants that build_access_policy("main") produces: exactly the listed keys,
 * in byte order, each with a single local grant whose only window pattern is "main", with no
 * web-view pattern and no scope. It also checks that catalogued but ungranted commands and
 * near-miss spellings have no key. A last test checks that a window pattern which fails to compile
 * stops grant-table building with FatalStop and writes a report to standard error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "velmora/definition/access_policy.hpp"
#include "velmora/platform/fatal_stop.hpp"

namespace velmora::definition {
namespace {

// Built once, on first use, and shared by the tests here.
const AccessPolicy& policy() {
  static const AccessPolicy built = build_access_policy("main");
  return built;
}

// Written out independently of the default sets the table is made from.
const std::vector<std::string> expected_grant_keys = {
    "plugin:app|bundle_type",
    "plugin:app|identifier",
    "plugin:app|name",
    "plugin:app|register_listener",
    "plugin:app|remove_listener",
    "plugin:app|shell_version",
    "plugin:app|supports_multiple_windows",
    "plugin:app|version",
    "plugin:event|emit",
    "plugin:event|emit_to",
    "plugin:event|listen",
    "plugin:event|unlisten",
    "plugin:image|from_bytes",
    "plugin:image|from_path",
    "plugin:image|new",
    "plugin:image|rgba",
    "plugin:image|size",
    "plugin:menu|append",
    "plugin:menu|create_default",
    "plugin:menu|get",
    "plugin:menu|insert",
    "plugin:menu|is_checked",
    "plugin:menu|is_enabled",
    "plugin:menu|items",
    "plugin:menu|new",
    "plugin:menu|popup",
    "plugin:menu|prepend",
    "plugin:menu|remove",
    "plugin:menu|remove_at",
    "plugin:menu|set_accelerator",
    "plugin:menu|set_as_app_menu",
    "plugin:menu|set_as_help_menu_for_nsapp",
    "plugin:menu|set_as_window_menu",
    "plugin:menu|set_as_windows_menu_for_nsapp",
    "plugin:menu|set_checked",
    "plugin:menu|set_enabled",
    "plugin:menu|set_icon",
    "plugin:menu|set_text",
    "plugin:menu|text",
    "plugin:path|basename",
    "plugin:path|dirname",
    "plugin:path|extname",
    "plugin:path|is_absolute",
    "plugin:path|join",
    "plugin:path|normalize",
    "plugin:path|resolve",
    "plugin:path|resolve_directory",
    "plugin:resources|close",
    "plugin:tray|get_by_id",
    "plugin:tray|new",
    "plugin:tray|remove_by_id",
    "plugin:tray|set_icon",
    "plugin:tray|set_icon_as_template",
    "plugin:tray|set_icon_with_as_template",
    "plugin:tray|set_menu",
    "plugin:tray|set_show_menu_on_left_click",
    "plugin:tray|set_temp_dir_path",
    "plugin:tray|set_title",
    "plugin:tray|set_tooltip",
    "plugin:tray|set_visible",
    "plugin:webview|get_all_webviews",
    "plugin:webview|internal_toggle_devtools",
    "plugin:webview|webview_position",
    "plugin:webview|webview_size",
    "plugin:window|activity_name",
    "plugin:window|available_monitors",
    "plugin:window|current_monitor",
    "plugin:window|cursor_position",
    "plugin:window|get_all_windows",
    "plugin:window|inner_position",
    "plugin:window|inner_size",
    "plugin:window|internal_toggle_maximize",
    "plugin:window|is_always_on_top",
    "plugin:window|is_closable",
    "plugin:window|is_decorated",
    "plugin:window|is_enabled",
    "plugin:window|is_focused",
    "plugin:window|is_fullscreen",
    "plugin:window|is_maximizable",
    "plugin:window|is_maximized",
    "plugin:window|is_minimizable",
    "plugin:window|is_minimized",
    "plugin:window|is_resizable",
    "plugin:window|is_visible",
    "plugin:window|monitor_from_point",
    "plugin:window|outer_position",
    "plugin:window|outer_size",
    "plugin:window|primary_monitor",
    "plugin:window|scale_factor",
    "plugin:window|scene_identifier",
    "plugin:window|theme",
    "plugin:window|title",
};

TEST(AccessGrants, HoldExactlyTheNinetyTwoKeysInByteOrder) {
  std::vector<std::string> keys;
  // allowedGrants is iterated in key order, so the collected keys are compared to the sorted list
  // directly. Byte order puts "remove" before "remove_at" as its prefix, and "set_accelerator"
  // before "set_as_app_menu" because 'c' sorts below 's'.
  for (const auto& [key, grants] : policy().allowedGrants) keys.push_back(key);
  // Checks the hand-written list itself, so an edit that changes its length is caught apart from
  // the comparison.
  ASSERT_EQ(expected_grant_keys.size(), 92u);
  EXPECT_EQ(keys, expected_grant_keys);
  EXPECT_EQ(keys.front(), "plugin:app|bundle_type");
  EXPECT_EQ(keys.back(), "plugin:window|title");
}

TEST(AccessGrants, EveryGrantIsLocalForMainOnly) {
  for (const auto& [key, grants] : policy().allowedGrants) {
    SCOPED_TRACE(key);
    // ASSERT comes before front(), since front on an empty vector is undefined; the same holds for
    // windowPatterns below.
    ASSERT_EQ(grants.size(), 1u);
    const CommandGrant& grant = grants.front();
    EXPECT_TRUE(std::holds_alternative<LocalContext>(grant.executionContext));
    ASSERT_EQ(grant.windowPatterns.size(), 1u);
    EXPECT_EQ(grant.windowPatterns.front().source(), "main");
    EXPECT_TRUE(grant.webviewPatterns.empty());
    EXPECT_FALSE(grant.scopeRef.has_value());
  }
}

TEST(AccessGrants, CataloguedButUngrantedCommandsHaveNoKey) {
  // Real command names that have no grant, plus spellings that differ from a granted key only in
  // the group prefix, the case, a trailing blank, or a hyphen in place of an underscore.
  const std::string_view absent[] = {
      "plugin:window|close",      "plugin:window|start_dragging", "plugin:app|app_hide", "plugin:webview|webview_close",
      "plugin:log|log",           "plugin:core:window|title",     "plugin:window|Title", "plugin:window|title ",
      "plugin:window|inner-size",
  };
  for (std::string_view key : absent) EXPECT_FALSE(policy().allowedGrants.contains(key)) << key;
  // Every key in the log group is absent, not just the one listed above.
  for (const auto& [key, grants] : policy().allowedGrants) EXPECT_FALSE(key.starts_with("plugin:log|"));
}

TEST(AccessGrants, PatternThatFailsToCompileIsAFatalStop) {
  // The manifests come from the normal builder; only the window pattern text changes, to an
  // unclosed class.
  const ManifestTable manifests = build_manifest_table();
  // Standard error is captured because the fatal stop writes its report there; the test reads the
  // report after the throw.
  testing::internal::CaptureStderr();
  EXPECT_THROW(build_grant_table(manifests, "[main"), platform::FatalStop);
  const std::string report = testing::internal::GetCapturedStderr();
  // The report joins must_succeed's fixed lead-in with the pattern compiler's own error
  // description.
  EXPECT_NE(report.find("a result that had to succeed held an error: Pattern syntax error"), std::string::npos)
      << report;
}

}  // namespace
}  // namespace velmora::definition
