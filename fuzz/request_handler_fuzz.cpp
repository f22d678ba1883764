// The page bridge's request handler over the real access policy, with every
// group and the invoke handler answering "ok" to any command, so that only
// the handler and the policy stand between a call and an "ok". The web view
// "main" is in the window "main", "second" in another.
// Properties: every answer has the promised shape; a call without the invoke
// key gets no answer beyond the one a malformed request gets whatever its
// key; the body is read only for a call whose method and key have passed;
// an "ok" comes only for the front end's origins, and for a group key only
// in the window "main".
// Input: "METHOD PATH WEBVIEW", then "Name: value" header lines up to an
// empty line, then the body.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "support/fuzz_property.hpp"
#include "velmora/platform/must_succeed.hpp"
#include "velmora/shell/bridge/command_key.hpp"
#include "velmora/shell/groups/channel_group.hpp"
#include "velmora/shell/protocol/wire_names.hpp"
#include "velmora/test_support/handler/handler_fixture.hpp"

namespace {

using namespace velmora::shell::runtime;
using namespace velmora::shell::bridge;
using namespace velmora::shell::groups;
using velmora::base::WebAddress;
using velmora::fuzz::require;
using velmora::test_support::handler::OwnedRequest;
using velmora::test_support::handler::test_invoke_key;

// Each group answers every command with a JSON string holding the command's own name, so no group
// ever refuses; whether a call gets "ok" is then decided only by the handler and the access
// policy.
class ServesEverything final : public HostOperationGroup {
 public:
  explicit ServesEverything(std::string name) : HostOperationGroup(std::move(name)) {}
  CommandOutcome handle_command(const CommandCall& call) override {
    return Payload{nlohmann::json(std::string(call.command))};
  }
};

// Builds nine groups, one per name below, each a fresh ServesEverything; the fixture takes
// ownership of the vector.
std::vector<std::unique_ptr<HostOperationGroup>> serving_groups() {
  std::vector<std::unique_ptr<HostOperationGroup>> groups;
  for (const char* name : {"path", "event", "window", "webview", "resources", "image", "menu", "tray", "log"})
    groups.push_back(std::make_unique<ServesEverything>(name));
  return groups;
}

// The invoke handler gives the same "served" payload for any call, so it never declines a key.
std::optional<CommandOutcome> serve_every_key(const CommandCall&) { return Payload{nlohmann::json("served")}; }

// Returns the text up to the first space and moves `line` past that space; with no space the whole
// line is the word and `line` becomes empty. Example: "POST /a main" gives "POST" and leaves "/a
// main".
std::string_view take_word(std::string_view& line) {
  const std::size_t space = line.find(' ');
  const std::string_view word = line.substr(0, space);
  line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  return word;
}

OwnedRequest read_request(std::string_view text) {
  OwnedRequest request;
  auto [first, rest] = velmora::fuzz::split_first_line(text);
  request.method = take_word(first);
  request.path = take_word(first);
  // Whatever follows the second space, spaces included, is the web view label, so "POST /a my
  // view" gives the label "my view".
  request.webview_label = first;
  while (rest) {
    const auto [line, after] = velmora::fuzz::split_first_line(*rest);
    rest = after;
    // An empty line ends the headers; if the text ends before one, `rest` is left empty and the
    // request has no body.
    if (line.empty()) break;
    const std::size_t colon = line.find(':');
    // A line without a colon becomes a header named by the whole line (substr with npos takes it
    // all) with an empty value.
    std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
    // Only one space after the colon is dropped, so "Name:  v" keeps the value " v".
    if (value.starts_with(' ')) value.remove_prefix(1);
    request.headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
  }
  if (rest) request.body.assign(rest->begin(), rest->end());
  return request;
}

// Compares ASCII letters without regard to case; every other byte must match exactly.
bool same_name(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Removes every invoke-key header, in any letter case, and appends one with the test key, so the
// copy holds exactly one correct key whatever the input sent.
OwnedRequest with_the_key(OwnedRequest request) {
  std::erase_if(request.headers,
                [](const IpcHeader& h) { return same_name(h.name, velmora::shell::protocol::invoke_key_header); });
  request.headers.push_back({std::string(velmora::shell::protocol::invoke_key_header), std::string(test_invoke_key)});
  return request;
}

std::string body_of(const IpcResponse& response) { return {response.body.begin(), response.body.end()}; }

// Headers must match in the same order and with the same letter case, not as a set.
bool same_answer(const IpcResponse& a, const IpcResponse& b) {
  const auto same_header = [](const IpcHeader& x, const IpcHeader& y) {
    return x.name == y.name && x.value == y.value;
  };
  return a.status == b.status && a.content_type == b.content_type && a.reply_status == b.reply_status &&
         a.body == b.body &&
         std::equal(a.headers.begin(), a.headers.end(), b.headers.begin(), b.headers.end(), same_header);
}

// Checks the shape every answer must have, by status: 204 only for OPTIONS, 405 for any method
// other than POST and OPTIONS, 500 for a malformed POST, and 200 for a reply to a POST. Any other
// status fails.
void check_shape(const OwnedRequest& request, const IpcResponse& response) {
  const std::optional<std::string_view> status =
      response.reply_status.empty() ? std::nullopt : std::optional(response.reply_status);
  const bool plain = response.content_type == "text/plain";
  switch (response.status) {
    case 204:
      require(request.method == "OPTIONS" && plain && response.body.empty() && !status, "a preflight is empty");
      return;
    case 405:
      require(request.method != "POST" && request.method != "OPTIONS" && plain && !status, "405 is for other methods");
      return;
    case 500: require(request.method == "POST" && plain && !status, "a malformed call gets plain text"); return;
    case 200: break;
    default: require(false, "the status is 200, 204, 405 or 500");
  }
  // Only 200 reaches here, and it must come from a POST with a reply status of "ok" or "error".
  require(request.method == "POST" && (status == "ok" || status == "error"), "a reply carries its status");
  if (response.content_type == "application/octet-stream") {
    require(status == "ok", "only a success carries bytes");
    return;
  }
  require(response.content_type == "application/json", "a reply is JSON or bytes");
  // Parses without exceptions; a body that is not JSON gives a discarded value instead of
  // throwing.
  const auto body = nlohmann::json::parse(response.body.begin(), response.body.end(), nullptr, false);
  require(!body.is_discarded(), "a JSON reply is JSON");
  // Any reply that is not "ok" must carry a JSON string as its body.
  require(status == "ok" || body.is_string(), "a failure's reply is its text");
}

bool is_front_end_origin(std::string_view origin_header) {
  const auto address = WebAddress::parse(origin_header);
  if (!address) return false;
  const WebAddress front =
      velmora::platform::must_succeed(WebAddress::parse(velmora::test_support::handler::front_end));
  // Either the fixture's front-end origin, or the casement scheme on host localhost with no port
  // and any path.
  return address->origin().serialize() == front.origin().serialize() ||
         (address->scheme() == "casement" && address->host() == "localhost" && !address->port());
}

void check_ok(const OwnedRequest& request, const IpcResponse& response) {
  // Only successful replies are checked here; errors and other statuses were covered by
  // check_shape.
  if (response.status != 200 || response.reply_status != "ok") return;
  const auto key = decode_command_key(request.path);
  require(key.has_value(), "an ok answers a key that decodes");
  // The fixture queues no channel messages, so an "ok" for the fetch key would mean the answer
  // came from somewhere it should not.
  require(*key != velmora::shell::protocol::channel_fetch_key, "nothing is queued, so no fetch succeeds");
  require(is_front_end_origin(request.header("Origin").value_or("")), "an ok answers only the front end");
  // Keys starting with "plugin:" go to a group, and these may succeed only when the web view label
  // is exactly "main".
  if (key->starts_with("plugin:"))
    require(request.webview_label == "main", "an ok for a group key answers only the window main");
}

void check_answer(const OwnedRequest& request, const std::optional<IpcResponse>& answer) {
  // An empty optional means the handler gave no answer, so there is nothing to check.
  if (!answer) return;
  check_shape(request, *answer);
  check_ok(request, *answer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so the fixture is built on the first input and kept for all later ones.
  static const velmora::test_support::handler::HandlerFixture bridge(serving_groups(), serve_every_key);
  const OwnedRequest request = read_request(velmora::fuzz::as_text(data, size));
  const OwnedRequest keyed = with_the_key(request);
  bool body_read = false;
  // The body reader only records that it was called and gives back the request's body.
  const auto answer = bridge.handle(request, [&] {
    body_read = true;
    return IpcBodyReader::result_type(request.body);
  });
  require(!body_read || (request.method == "POST" &&
                         request.header(velmora::shell::protocol::invoke_key_header) == test_invoke_key),
          "the body is read only once the method and the key have passed");
  // The copy that carries the key is handled without a body reader and must always get an answer.
  const auto keyed_answer = bridge.handle(keyed);
  require(keyed_answer.has_value(), "a call with the key is answered");
  check_answer(request, answer);
  check_answer(keyed, keyed_answer);

  // For an answer given without the right key, it must either equal the keyed copy's answer, as
  // when the method or the path fails whatever the key, or its body must name the invoke-key
  // header.
  if (answer && request.header(velmora::shell::protocol::invoke_key_header) != test_invoke_key) {
    // The answer may only be the one any key gets, or a complaint about the header.
    require(answer->status != 200, "a call without the key gets no command reply");
    require(same_answer(*answer, *keyed_answer) ||
                body_of(*answer).find(fmt::format("{} header", velmora::shell::protocol::invoke_key_header)) !=
                    std::string::npos,
            "a wrong key is never answered");
  }
  return 0;
}
