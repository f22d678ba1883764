#include "velmora/shell/bridge/request_handler.hpp"

#include <algorithm>
#include <charconv>
#include <expected>

#include <fmt/format.h>

#include "velmora/definition/access_check.hpp"
#include "velmora/shell/bridge/command_key.hpp"
#include "velmora/shell/bridge/invoke_key.hpp"
#include "velmora/shell/bridge/json_text.hpp"
#include "velmora/shell/bridge/origin_classification.hpp"
#include "velmora/shell/bridge/page_json.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::bridge {
namespace {

constexpr std::string_view json_type = "application/json";
constexpr std::string_view bytes_type = "application/octet-stream";
constexpr std::string_view text_type = "text/plain";

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

runtime::IpcResponse response(int status, std::string_view content_type, std::vector<std::uint8_t> body) {
  runtime::IpcResponse r;
  r.status = status;
  r.content_type = content_type;
  r.body = std::move(body);
  return r;
}

runtime::IpcResponse plain_text(int status, std::string_view text) {
  return response(status, text_type, bytes_of(text));
}

runtime::IpcResponse preflight() {
  runtime::IpcResponse r = response(204, text_type, {});
  r.headers.push_back({"Access-Control-Allow-Methods", "POST, OPTIONS"});
  r.headers.push_back(
      {"Access-Control-Allow-Headers",
       fmt::format("Content-Type, {}, {}, {}, {}, {}", protocol::callback_header, protocol::error_callback_header,
                   protocol::invoke_key_header, protocol::channel_id_header, protocol::body_guard_header)});
  return r;
}

runtime::IpcResponse reply(bool ok, const Payload& payload) {
  runtime::IpcResponse r;
  if (const auto* json = std::get_if<nlohmann::json>(&payload)) {
    r.content_type = json_type;
    append_json_text(r.body, *json);
  } else if (const auto* text = std::get_if<JsonText>(&payload)) {
    r.content_type = json_type;
    r.body.assign(text->text.begin(), text->text.end());
  } else {
    r.content_type = bytes_type;
    r.body = std::get<std::vector<std::uint8_t>>(payload);
  }
  r.reply_status = ok ? "ok" : "error";
  return r;
}

runtime::IpcResponse refusal(std::string_view text) { return reply(false, Payload{nlohmann::json(text)}); }

// Visible ASCII, blanks and tabs: what a header value may hold as text.
bool is_header_text(std::string_view value) {
  // Looks at every byte without a branch, which the compiler does many at a time.
  bool text = true;
  for (const char c : value) text &= c == '\t' || (c >= 0x20 && c < 0x7f);
  return text;
}

// A view of the request's own header value.
std::expected<std::string_view, std::string> text_header(const runtime::IpcRequest& request, std::string_view name) {
  const auto value = runtime::find_header(request.headers, name);
  if (!value) return std::unexpected(fmt::format("missing {} header", name));
  if (!is_header_text(*value)) return std::unexpected(fmt::format("{} header value is not text", name));
  return *value;
}

// The page's callback ids are unsigned 32-bit numbers; anything else in them
// would be written into page scripts by the message road.
bool is_callback_id(std::string_view text) {
  if (text.empty() || text.size() > 10) return false;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  std::uint64_t number = 0;
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number <= UINT32_MAX;
}

// Whether the media type of a content type (without its parameters, blanks
// and case) is `type`, which is in lower case.
bool has_media_type(std::string_view content_type, std::string_view type) {
  if (content_type == type) return true;  // as the bridge itself writes it
  std::string_view media = content_type.substr(0, content_type.find(';'));
  while (!media.empty() && (media.back() == ' ' || media.back() == '\t')) media.remove_suffix(1);
  while (!media.empty() && (media.front() == ' ' || media.front() == '\t')) media.remove_prefix(1);
  return runtime::same_header_name(media, type);
}

struct CallArguments {
  Payload payload;
  std::optional<std::string> passed_on;
};

std::expected<CallArguments, std::string_view> arguments_of(bool bytes, std::vector<std::uint8_t> body,
                                                            std::string_view passed_on) {
  if (bytes) return CallArguments{Payload{std::move(body)}, std::nullopt};
  auto args = parse_page_arguments({reinterpret_cast<const char*>(body.data()), body.size()}, passed_on);
  if (!args) return std::unexpected(args.error());
  return CallArguments{Payload{std::move(args->value)}, std::move(args->passed_on)};
}

// The shell's own channel group is outside the grants, whatever the origin.
bool is_channel_group_key(std::string_view key) {
  const auto target = split_group_key(key);
  return target && target->group == protocol::channel_group_name;
}

runtime::IpcResponse answer(const CommandOutcome& outcome, std::string_view command) {
  if (const auto* payload = std::get_if<Payload>(&outcome)) return reply(true, *payload);
  if (const auto* error = std::get_if<CommandError>(&outcome)) return refusal(error->text);
  return refusal(fmt::format("Command {} not found", command));
}

}  // namespace

// What the head of an admitted call has settled.
struct RequestHandler::Admitted {
  std::string key;
  std::string window_label;
  bool bytes = false;  // the body is raw bytes, not JSON text
};

RequestHandler::RequestHandler(RequestHandlerInputs inputs) : in_(std::move(inputs)) {
  const base::Origin front_end = in_.front_end_address.origin();
  if (!front_end.opaque) front_end_origin_ = front_end.serialize();
}

std::variant<std::optional<runtime::IpcResponse>, RequestHandler::Admitted> RequestHandler::screen(
    const runtime::IpcRequest& head) const {
  if (head.method == "OPTIONS") return preflight();
  if (head.method != "POST") return plain_text(405, "only POST and OPTIONS are allowed");

  auto origin = text_header(head, "Origin");
  if (!origin) return plain_text(500, origin.error());
  auto content_type = text_header(head, "Content-Type");
  if (!content_type) return plain_text(500, content_type.error());
  auto presented_key = text_header(head, protocol::invoke_key_header);
  if (!presented_key) return plain_text(500, presented_key.error());
  for (std::string_view name : {protocol::callback_header, protocol::error_callback_header}) {
    auto id = text_header(head, name);
    if (!id) return plain_text(500, id.error());
    if (!is_callback_id(*id)) return plain_text(500, fmt::format("{} header is not a callback id", name));
  }
  const bool bytes = has_media_type(*content_type, bytes_type);
  if (!bytes && !has_media_type(*content_type, json_type))
    return plain_text(500, fmt::format("unknown content type {}", *content_type));
  auto window_label = in_.window_of_webview(head.webview_label);
  if (!window_label) return plain_text(500, fmt::format("unknown web view {}", head.webview_label));

  // Nearly every call comes from the front end, whose origin text parses back
  // to its own scheme, host and port: no need to parse it.
  const auto origin_kind = !front_end_origin_.empty() && *origin == front_end_origin_
                               ? definition::OriginKind::Local
                               : classify_origin(*origin, in_.front_end_address, in_.asset_address);
  if (!invoke_key_matches(in_.invoke_key, *presented_key)) return std::nullopt;

  auto key = decode_command_key(head.path);
  if (!key) return plain_text(500, key.error());

  if (!is_channel_group_key(*key)) {
    std::lock_guard guard(in_.access_policy_lock);
    auto allowed =
        definition::check_access(in_.access_policy, {.key = *key,
                                                     .origin = {.kind = origin_kind, .page_address = *origin},
                                                     .window_label = *window_label,
                                                     .webview_label = head.webview_label});
    if (!allowed) return refusal(allowed.error());
  }
  return Admitted{std::move(*key), std::move(*window_label), bytes};
}

std::optional<runtime::IpcResponse> RequestHandler::handle(const runtime::IpcRequest& head,
                                                           const runtime::IpcBodyReader& read_body) const {
  auto screened = screen(head);
  if (auto* ended = std::get_if<std::optional<runtime::IpcResponse>>(&screened)) return std::move(*ended);
  const auto& call = std::get<Admitted>(screened);
  const auto target = split_group_key(call.key);
  // The body is read only for a command that takes something from it: no
  // group serves the call, or its command takes nothing, and the call is
  // answered without it.
  const std::optional<CommandIntake> intake =
      target ? in_.groups.intake(target->group, target->command)
             : (in_.invoke_handler ? std::optional<CommandIntake>(CommandIntake{}) : std::nullopt);
  std::expected<CallArguments, std::string_view> arguments = CallArguments{Payload{nlohmann::json::object()}, {}};
  if (intake && intake->reads_body) {
    auto body = read_body();
    if (!body) return plain_text(500, body.error());
    arguments = arguments_of(call.bytes, std::move(*body), intake->passed_on);
    if (!arguments) return plain_text(500, arguments.error());
  }

  const CommandCaller caller{call.window_label, std::string(head.webview_label)};
  if (!target) {
    // A key outside the groups is the invoke handler's, if it serves it.
    if (in_.invoke_handler) {
      if (auto outcome = in_.invoke_handler({call.key, arguments->payload, caller, head.headers}))
        return answer(*outcome, call.key);
    }
    return refusal(fmt::format("Command {} not found", call.key));
  }
  auto outcome = in_.groups.dispatch(target->group,
                                     {target->command, arguments->payload, caller, head.headers, arguments->passed_on});
  if (!outcome) return refusal(fmt::format("plugin {} not found", target->group));
  return answer(*outcome, target->command);
}

}  // namespace velmora::shell::bridge
