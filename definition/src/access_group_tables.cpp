/*
 * Holds the fixed permission data of the eleven host-operation groups. For each group it gives the
 * key, the names of its commands and the members of its default set, all as string_views of
 * constant storage. permission_group_tables hands these out as one span over a static array, so
 * the views stay valid for the whole run. The "core" group has no commands: its default members
 * name other groups' sets in the "core:<group>:default" form, which build_grant_table strips back
 * to a manifest key. The "log" group is listed here but is not one of core's members, so
 * build_grant_table grants none of its commands.
 */
#include "access_group_tables.hpp"

#include <array>

namespace velmora::definition {
namespace {

using Names = std::string_view;

// The aggregate group has no commands; its members name other groups' sets.
constexpr std::array<Names, 0> core_commands{};
// Every array's size must equal its name count. Too many names fails to compile, but too few pads
// the array with empty string_views at the end. The same holds for every array below.
constexpr std::array<Names, 9> core_default{
    "core:path:default",  "core:event:default",     "core:window:default", "core:webview:default", "core:app:default",
    "core:image:default", "core:resources:default", "core:menu:default",   "core:tray:default",
};

// Command names use underscores and, here and in the other command arrays, are kept in ascending
// byte order; a name that is a prefix of another comes first.
constexpr std::array<Names, 15> app_commands{
    "app_hide",
    "app_show",
    "bundle_type",
    "default_window_icon",
    "fetch_data_store_identifiers",
    "identifier",
    "name",
    "register_listener",
    "remove_data_store",
    "remove_listener",
    "set_app_theme",
    "set_dock_visibility",
    "shell_version",
    "supports_multiple_windows",
    "version",
};
// Default members are in the group's own order, not sorted. Here 8 of the group's 15 commands'
// worth of names are listed, in hyphenated "allow-" form.
constexpr std::array<Names, 8> app_default{
    "allow-version",         "allow-name",
    "allow-shell-version",   "allow-identifier",
    "allow-bundle-type",     "allow-register-listener",
    "allow-remove-listener", "allow-supports-multiple-windows",
};

// A name that extends another, "emit_to" after "emit", sorts after it.
constexpr std::array<Names, 4> event_commands{"emit", "emit_to", "listen", "unlisten"};
constexpr std::array<Names, 4> event_default{"allow-listen", "allow-unlisten", "allow-emit", "allow-emit-to"};

// The five image commands each have one default member, listed in a different order from the
// commands.
constexpr std::array<Names, 5> image_commands{"from_bytes", "from_path", "new", "rgba", "size"};
constexpr std::array<Names, 5> image_default{"allow-new", "allow-from-bytes", "allow-from-path", "allow-rgba",
                                             "allow-size"};

// Note "set_as_window_menu" sorts before "set_as_windows_menu_for_nsapp", because '_' is a smaller
// byte than 's'.
constexpr std::array<Names, 22> menu_commands{
    "append",
    "create_default",
    "get",
    "insert",
    "is_checked",
    "is_enabled",
    "items",
    "new",
    "popup",
    "prepend",
    "remove",
    "remove_at",
    "set_accelerator",
    "set_as_app_menu",
    "set_as_help_menu_for_nsapp",
    "set_as_window_menu",
    "set_as_windows_menu_for_nsapp",
    "set_checked",
    "set_enabled",
    "set_icon",
    "set_text",
    "text",
};
// All 22 menu default members appear, matching the command count but not its order.
constexpr std::array<Names, 22> menu_default{
    "allow-new",
    "allow-append",
    "allow-prepend",
    "allow-insert",
    "allow-remove",
    "allow-remove-at",
    "allow-items",
    "allow-get",
    "allow-popup",
    "allow-create-default",
    "allow-set-as-app-menu",
    "allow-set-as-window-menu",
    "allow-text",
    "allow-set-text",
    "allow-is-enabled",
    "allow-set-enabled",
    "allow-set-accelerator",
    "allow-set-as-windows-menu-for-nsapp",
    "allow-set-as-help-menu-for-nsapp",
    "allow-is-checked",
    "allow-set-checked",
    "allow-set-icon",
};

// "resolve" precedes "resolve_directory" because it is a prefix of it.
constexpr std::array<Names, 8> path_commands{
    "basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory",
};
constexpr std::array<Names, 8> path_default{
    "allow-resolve-directory", "allow-resolve", "allow-normalize", "allow-join",
    "allow-dirname",           "allow-extname", "allow-basename",  "allow-is-absolute",
};

// Smallest non-empty group: one command, one default member.
constexpr std::array<Names, 1> resources_commands{"close"};
constexpr std::array<Names, 1> resources_default{"allow-close"};

// "set_icon" precedes its longer variants "set_icon_as_template" and "set_icon_with_as_template".
constexpr std::array<Names, 12> tray_commands{
    "get_by_id",
    "new",
    "remove_by_id",
    "set_icon",
    "set_icon_as_template",
    "set_icon_with_as_template",
    "set_menu",
    "set_show_menu_on_left_click",
    "set_temp_dir_path",
    "set_title",
    "set_tooltip",
    "set_visible",
};
constexpr std::array<Names, 12> tray_default{
    "allow-new",
    "allow-get-by-id",
    "allow-remove-by-id",
    "allow-set-icon",
    "allow-set-menu",
    "allow-set-tooltip",
    "allow-set-title",
    "allow-set-visible",
    "allow-set-temp-dir-path",
    "allow-set-icon-as-template",
    "allow-set-icon-with-as-template",
    "allow-set-show-menu-on-left-click",
};

// The command arrays name what the group offers; only names reached through the default set below
// turn into grants.
constexpr std::array<Names, 18> webview_commands{
    "clear_all_browsing_data",
    "create_webview",
    "create_webview_window",
    "get_all_webviews",
    "internal_toggle_devtools",
    "print",
    "reparent",
    "set_webview_auto_resize",
    "set_webview_background_color",
    "set_webview_focus",
    "set_webview_position",
    "set_webview_size",
    "set_webview_zoom",
    "webview_close",
    "webview_hide",
    "webview_position",
    "webview_show",
    "webview_size",
};
// Only 4 of the 18 web-view names appear in the default set.
constexpr std::array<Names, 4> webview_default{
    "allow-get-all-webviews",
    "allow-webview-position",
    "allow-webview-size",
    "allow-internal-toggle-devtools",
};

// Largest command array, 78 names. When adding one, keep the byte order and raise the size to
// match: "set_max_size" sorts before "set_maximizable", since '_' is smaller than 'i'.
constexpr std::array<Names, 78> window_commands{
    "activity_name",
    "available_monitors",
    "center",
    "close",
    "create",
    "current_monitor",
    "cursor_position",
    "destroy",
    "get_all_windows",
    "hide",
    "inner_position",
    "inner_size",
    "internal_toggle_maximize",
    "is_always_on_top",
    "is_closable",
    "is_decorated",
    "is_enabled",
    "is_focused",
    "is_fullscreen",
    "is_maximizable",
    "is_maximized",
    "is_minimizable",
    "is_minimized",
    "is_resizable",
    "is_visible",
    "maximize",
    "minimize",
    "monitor_from_point",
    "outer_position",
    "outer_size",
    "primary_monitor",
    "request_user_attention",
    "scale_factor",
    "scene_identifier",
    "set_always_on_bottom",
    "set_always_on_top",
    "set_background_color",
    "set_badge_count",
    "set_badge_label",
    "set_closable",
    "set_content_protected",
    "set_cursor_grab",
    "set_cursor_icon",
    "set_cursor_position",
    "set_cursor_visible",
    "set_decorations",
    "set_effects",
    "set_enabled",
    "set_focus",
    "set_focusable",
    "set_fullscreen",
    "set_icon",
    "set_ignore_cursor_events",
    "set_max_size",
    "set_maximizable",
    "set_min_size",
    "set_minimizable",
    "set_overlay_icon",
    "set_position",
    "set_progress_bar",
    "set_resizable",
    "set_shadow",
    "set_simple_fullscreen",
    "set_size",
    "set_size_constraints",
    "set_skip_taskbar",
    "set_theme",
    "set_title",
    "set_title_bar_style",
    "set_visible_on_all_workspaces",
    "show",
    "start_dragging",
    "start_resize_dragging",
    "theme",
    "title",
    "toggle_maximize",
    "unmaximize",
    "unminimize",
};
// 28 members, listed in the group's own order rather than sorted.
constexpr std::array<Names, 28> window_default{
    "allow-get-all-windows",    "allow-scale-factor",
    "allow-inner-position",     "allow-outer-position",
    "allow-inner-size",         "allow-outer-size",
    "allow-is-fullscreen",      "allow-is-minimized",
    "allow-is-maximized",       "allow-is-focused",
    "allow-is-decorated",       "allow-is-resizable",
    "allow-is-maximizable",     "allow-is-minimizable",
    "allow-is-closable",        "allow-is-visible",
    "allow-is-enabled",         "allow-title",
    "allow-current-monitor",    "allow-primary-monitor",
    "allow-monitor-from-point", "allow-available-monitors",
    "allow-cursor-position",    "allow-theme",
    "allow-is-always-on-top",   "allow-activity-name",
    "allow-scene-identifier",   "allow-internal-toggle-maximize",
};

// The log group's only command, "log", with its one default member.
constexpr std::array<Names, 1> log_commands{"log"};
constexpr std::array<Names, 1> log_default{"allow-log"};

// Group keys are in ascending byte order, matching how the manifest map iterates: "core" precedes
// every "core:" key as their prefix, and "log" comes last.
constexpr std::array<PermissionGroupTable, 11> groups{{
    {"core", core_commands, core_default},
    {"core:app", app_commands, app_default},
    {"core:event", event_commands, event_default},
    {"core:image", image_commands, image_default},
    {"core:menu", menu_commands, menu_default},
    {"core:path", path_commands, path_default},
    {"core:resources", resources_commands, resources_default},
    {"core:tray", tray_commands, tray_default},
    {"core:webview", webview_commands, webview_default},
    {"core:window", window_commands, window_default},
    {"log", log_commands, log_default},
}};

}  // namespace

// The span covers a static constexpr array, so callers may keep it and its views for the whole
// run.
std::span<const PermissionGroupTable> permission_group_tables() { return groups; }

}  // namespace velmora::definition
