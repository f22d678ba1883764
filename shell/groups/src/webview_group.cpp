/*
 * Serves the "webview" command group. Its three commands all go to one handler, describe, which
 * branches on the command name. It either lists every web view with its window's label, or reports
 * one web view's position or size. That web view is chosen by an optional label argument.
 */
#include "velmora/shell/groups/webview_group.hpp"

#include <fmt/format.h>

#include "geometry_json.hpp"
#include "velmora/shell/groups/command_arguments.hpp"

namespace velmora::shell::groups {

WebViewGroup::WebViewGroup(runtime::WindowSystem& windows) : TableGroup("webview"), windows_(&windows) {}

std::span<const GroupCommand<WebViewGroup>> WebViewGroup::commands() {
  // A lambda without captures, so the static constexpr table below can hold it. Each entry
  // forwards to describe.
  constexpr auto describe = [](WebViewGroup& g, const bridge::CommandCall& call) { return g.describe(call); };
  static constexpr GroupCommand<WebViewGroup> table[] = {
      {"get_all_webviews", describe},
      {"webview_position", describe},
      {"webview_size", describe},
  };
  return table;
}

bridge::CommandOutcome WebViewGroup::describe(const bridge::CommandCall& call) {
  const std::string_view command = call.command;
  // Arguments are read even for get_all_webviews, so a malformed call fails before anything is
  // listed.
  auto arguments = CommandArguments::of(name(), call);
  if (!arguments) return arguments.error();

  if (command == "get_all_webviews") {
    nlohmann::json webviews = nlohmann::json::array();
    for (const auto& webview : windows_->webviews())
      webviews.push_back({{"label", webview.label}, {"windowLabel", webview.window_label}});
    return bridge::Payload{std::move(webviews)};
  }
  auto label = arguments->optional_string("label");
  if (!label) return label.error();
  // Without a label the caller's own web view is the target.
  const std::string target = label->value_or(call.caller.webview_label);
  runtime::WebViewControl* webview = windows_->webview(target);
  if (webview == nullptr) return arguments->error(fmt::format("no web view labelled \"{}\"", target));
  if (command == "webview_position") return bridge::Payload{position_json(webview->position())};
  // Only webview_size reaches this line, since the table routes nothing else to describe.
  return bridge::Payload{size_json(webview->size())};
}

}  // namespace velmora::shell::groups
