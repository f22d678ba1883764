#pragma once
// What a host-operation group is handed for one call from the page, and what
// it answers.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "velmora/shell/runtime/ipc_message.hpp"

namespace velmora::shell::bridge {

// JSON already written, handed on as it stands.
struct JsonText {
  std::string text;
  bool operator==(const JsonText&) const = default;
};

// Arguments travel as JSON or as raw bytes; a reply may also be JSON text
// that the host holds already written, which goes to the page as it is.
using Payload = std::variant<nlohmann::json, std::vector<std::uint8_t>, JsonText>;

struct CommandCaller {
  std::string window_label;
  std::string webview_label;
};

struct CommandCall {
  std::string_view command;  // the part of the key after "|"
  const Payload& arguments;
  const CommandCaller& caller;
  std::span<const runtime::IpcHeaderView> headers;
  // The compact JSON text of the argument the command only passes on, when
  // the page sent it; `arguments` then lacks it.
  std::optional<std::string_view> passed_on = std::nullopt;

  std::optional<std::string_view> header(std::string_view name) const { return find_header(headers, name); }
};

// A failed call: the page's promise is rejected with this text.
struct CommandError {
  std::string text;
};

// The group does not serve the command.
struct NoSuchCommand {};

using CommandOutcome = std::variant<Payload, CommandError, NoSuchCommand>;

}  // namespace velmora::shell::bridge
