/*
 * Implements the group-call helpers. answer reads JSON text as page arguments are read, using the
 * group's intake for the command to pick the passed-on part. call builds a CommandCall from window
 * "main" with no headers and runs handle_command. answer_text turns the outcome into one string
 * for comparison.
 */
#include "group_call.hpp"

#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "velmora/shell/bridge/page_json.hpp"

namespace velmora::shell::testing {

// The alternatives are tested in order: no command, then error, then JSON. Whatever remains is
// taken as bytes and joined with commas.
std::string answer_text(const bridge::CommandOutcome& outcome) {
  if (std::holds_alternative<bridge::NoSuchCommand>(outcome)) return "no such command";
  if (const auto* error = std::get_if<bridge::CommandError>(&outcome)) return "error: " + error->text;
  const auto& payload = std::get<bridge::Payload>(outcome);
  if (const auto* json = std::get_if<nlohmann::json>(&payload)) return json->dump();
  return fmt::format("bytes: {}", fmt::join(std::get<std::vector<std::uint8_t>>(payload), ","));
}

bridge::CommandOutcome call(groups::HostOperationGroup& group, std::string_view command,
                            const bridge::Payload& arguments, std::string_view webview,
                            std::optional<std::string_view> passed_on) {
  const bridge::CommandCaller caller{.window_label = "main", .webview_label = std::string(webview)};
  const std::span<const runtime::IpcHeaderView> headers;
  return group.handle_command(bridge::CommandCall{
      .command = command, .arguments = arguments, .caller = caller, .headers = headers, .passed_on = passed_on});
}

std::string answer(groups::HostOperationGroup& group, std::string_view command, std::string_view arguments,
                   std::string_view webview) {
  const auto intake = group.intake(command);
  // When the group declares no intake for the command, an empty name is passed. Whatever part the
  // reader split off is forwarded to the call.
  auto read = bridge::parse_page_arguments(arguments, intake ? intake->passed_on : std::string_view{});
  // A parse failure is reported as text and the group is never called.
  if (!read) return fmt::format("unread arguments: {}", read.error());
  const bridge::Payload payload{std::move(read->value)};
  return answer_text(call(group, command, payload, webview, read->passed_on));
}

}  // namespace velmora::shell::testing
