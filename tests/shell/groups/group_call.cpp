#include "group_call.hpp"

#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace velmora::shell::testing {

std::string answer_text(const bridge::CommandOutcome& outcome) {
  if (std::holds_alternative<bridge::NoSuchCommand>(outcome)) return "no such command";
  if (const auto* error = std::get_if<bridge::CommandError>(&outcome)) return "error: " + error->text;
  const auto& payload = std::get<bridge::Payload>(outcome);
  if (const auto* json = std::get_if<nlohmann::json>(&payload)) return json->dump();
  return fmt::format("bytes: {}", fmt::join(std::get<std::vector<std::uint8_t>>(payload), ","));
}

bridge::CommandOutcome call(groups::HostOperationGroup& group, std::string_view command,
                            const bridge::Payload& arguments, std::string_view webview) {
  const bridge::CommandCaller caller{.window_label = "main", .webview_label = std::string(webview)};
  const std::vector<runtime::IpcHeader> headers;
  return group.handle_command(
      bridge::CommandCall{.command = command, .arguments = arguments, .caller = caller, .headers = headers});
}

std::string answer(groups::HostOperationGroup& group, std::string_view command, std::string_view arguments,
                   std::string_view webview) {
  const bridge::Payload payload{nlohmann::json::parse(arguments)};
  return answer_text(call(group, command, payload, webview));
}

}  // namespace velmora::shell::testing
