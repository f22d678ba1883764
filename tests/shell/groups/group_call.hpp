#pragma once
// Drives a group's handle_command as the request handler would, and renders
// the outcome as one comparable text.

#include <optional>
#include <string>
#include <string_view>

#include "velmora/shell/groups/host_operation_group.hpp"

namespace velmora::shell::testing {

// A JSON reply as its compact dump, a failure as "error: <text>", a byte
// reply as "bytes: 1,2,3", an unserved command as "no such command".
std::string answer_text(const bridge::CommandOutcome& outcome);

bridge::CommandOutcome call(groups::HostOperationGroup& group, std::string_view command,
                            const bridge::Payload& arguments, std::string_view webview = "main",
                            std::optional<std::string_view> passed_on = std::nullopt);

// `arguments` is JSON text, read as the request handler reads it.
std::string answer(groups::HostOperationGroup& group, std::string_view command, std::string_view arguments,
                   std::string_view webview = "main");

}  // namespace velmora::shell::testing
