#pragma once
// A request handler over the real access policy for the window "main", with
// the channel and app groups and, unless given others, empty placeholder
// groups for the rest.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/definition/access_policy.hpp"
#include "velmora/shell/bridge/channel_data_queue.hpp"
#include "velmora/shell/bridge/channel_message.hpp"
#include "velmora/shell/bridge/request_handler.hpp"
#include "velmora/shell/groups/group_store.hpp"

namespace velmora::test_support::handler {

namespace bridge = shell::bridge;
namespace groups = shell::groups;
namespace runtime = shell::runtime;

inline constexpr std::string_view front_end = "https://app.velmora.dev/";
inline constexpr std::string_view local_origin = "https://app.velmora.dev";
inline constexpr std::string_view test_invoke_key = "0123456789abcdefghij";

// Serves no command: stands for a group whose commands come later.
class PlaceholderGroup final : public groups::HostOperationGroup {
 public:
  explicit PlaceholderGroup(std::string name) : groups::HostOperationGroup(std::move(name)) {}
  bridge::CommandOutcome handle_command(const bridge::CommandCall&) override { return bridge::NoSuchCommand{}; }
};

using InvokeHandler = std::function<std::optional<bridge::CommandOutcome>(const bridge::CommandCall&)>;

// A call as a test writes it, texts it owns and may change; a road hands the
// handler views of the same.
struct OwnedRequest {
  std::string method;
  std::string path;
  std::vector<runtime::IpcHeader> headers;
  std::vector<std::uint8_t> body;
  std::string webview_label;

  std::optional<std::string_view> header(std::string_view name) const { return find_header(headers, name); }
};

// The handler's answer to the call, its body read by `read_body` or, without
// one, at hand.
std::optional<runtime::IpcResponse> handle(const bridge::RequestHandler& handler, const OwnedRequest& request,
                                           const runtime::IpcBodyReader& read_body = {});

// Placeholders for the groups "window" and "webview".
std::vector<std::unique_ptr<groups::HostOperationGroup>> placeholder_groups();

struct HandlerFixture {
  // `first_groups` are registered before the app and channel groups.
  explicit HandlerFixture(std::vector<std::unique_ptr<groups::HostOperationGroup>> first_groups = placeholder_groups(),
                          InvokeHandler invoke_handler = {});

  // A well-formed JSON call of `key` from web view "main" at `origin`.
  static OwnedRequest call(std::string_view key, std::string_view origin = local_origin, std::string_view body = "{}");

  std::optional<runtime::IpcResponse> handle(const OwnedRequest& request,
                                             const runtime::IpcBodyReader& read_body = {}) const {
    return test_support::handler::handle(*handler, request, read_body);
  }

  definition::AccessPolicy policy;
  std::mutex policy_lock;
  bridge::ChannelDataQueue queue;
  groups::GroupStore groups;
  std::unique_ptr<bridge::RequestHandler> handler;
};

// The percent-encoding the page's encodeURIComponent gives.
using bridge::encode_uri_component;

std::string body_text(const runtime::IpcResponse& response);
std::optional<std::string_view> response_header(const runtime::IpcResponse& response, std::string_view name);

}  // namespace velmora::test_support::handler
