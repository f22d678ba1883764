/*
 * Helpers that run one command of a HostOperationGroup as a page of window "main" would send it.
 * answer parses JSON text into a Payload, call wraps it in a CommandCall with no headers, and
 * answer_text flattens the outcome into one comparable string.
 */
#include "group_call.hpp"

#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace velmora::shell::testing {

std::string answer_text(const CommandOutcome& outcome) {
  if (std::holds_alternative<NoSuchCommand>(outcome)) return "no such command";
  if (const auto* error = std::get_if<CommandError>(&outcome)) return "error: " + error->text;
  const auto& payload = std::get<Payload>(outcome);
  if (const auto* json = std::get_if<nlohmann::json>(&payload)) return json->dump();
  // Byte payloads are joined with commas, so bytes {1, 2, 3} give "bytes: 1,2,3".
  return fmt::format("bytes: {}", fmt::join(std::get<std::vector<std::uint8_t>>(payload), ","));
}

CommandOutcome call(HostOperationGroup& group, std::string_view command, const Payload& arguments,
                    std::string_view webview) {
  const CommandCaller caller{.window_label = "main", .webview_label = std::string(webview)};
  // Left empty, so a command that reads a header finds none.
  const std::vector<IpcHeader> headers;
  return group.handle_command(CommandCall{.command = command, .arguments = arguments, .caller = caller, .headers = headers});
}

std::string answer(HostOperationGroup& group, std::string_view command, std::string_view arguments,
                   std::string_view webview) {
  // nlohmann::json::parse throws on malformed text, so a bad argument string fails the test before
  // any command runs.
  const Payload payload{nlohmann::json::parse(arguments)};
  return answer_text(call(group, command, payload, webview));
}

}  // namespace velmora::shell::testing
