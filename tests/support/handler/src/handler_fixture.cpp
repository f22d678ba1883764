/*
 * Builds a request handler over the access policy for the web view "main" and a group store, and
 * turns requests a test owns into the view-based requests the handler reads. The constructor
 * registers the caller's first groups, then the app group, then the channel group bound to the
 * fixture's queue, and only then makes the handler from the fixture's policy, lock and store.
 * `call` makes a well-formed POST carrying the fixture's invoke key. `handle` passes it on with
 * either the caller's body reader or one that hands back the request's own body.
 */
#include "velmora/test_support/handler/handler_fixture.hpp"

#include "velmora/platform/must_succeed.hpp"
#include "velmora/shell/bridge/origin_classification.hpp"
#include "velmora/shell/groups/app_group.hpp"
#include "velmora/shell/groups/channel_group.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::test_support::handler {

std::vector<std::unique_ptr<groups::HostOperationGroup>> placeholder_groups() {
  std::vector<std::unique_ptr<groups::HostOperationGroup>> placeholders;
  // Each name becomes its own PlaceholderGroup, so the result holds two groups that answer every
  // command with NoSuchCommand.
  for (const char* name : {"window", "webview"}) placeholders.push_back(std::make_unique<PlaceholderGroup>(name));
  return placeholders;
}

HandlerFixture::HandlerFixture(std::vector<std::unique_ptr<groups::HostOperationGroup>> first_groups,
                               InvokeHandler invoke_handler)
    : policy(definition::build_access_policy("main")) {
  // Every group is registered with the same default application handle and empty plugin settings,
  // and the outcome of each register_group is discarded.
  const groups::ApplicationHandle app{};
  const groups::PluginSettings none;
  // Moving out leaves `first_groups` holding empty pointers; the registration order is these
  // groups, then the app group, then the channel group.
  for (auto& group : first_groups) (void)groups.register_group(std::move(group), app, none);
  (void)groups.register_group(std::make_unique<groups::AppGroup>(groups::AppIdentity{
                                  .name = "Velmora", .version = "1.0.0", .identifier = "dev.velmora.app"}),
                              app, none);
  (void)groups.register_group(std::make_unique<groups::ChannelGroup>(queue), app, none);
  // The handler is made only after all groups are registered; `handler` is the last member
  // declared, so it is destroyed before the policy, lock, queue and store it was built from.
  handler = std::make_unique<bridge::RequestHandler>(bridge::RequestHandlerInputs{
      .access_policy = policy,
      .access_policy_lock = policy_lock,
      .front_end_address = platform::must_succeed(base::WebAddress::parse(front_end)),
      .asset_address = platform::must_succeed(base::WebAddress::parse(shell::protocol::asset_address_origin)),
      .invoke_key = std::string(test_invoke_key),
      .groups = groups,
      .window_of_webview = [](std::string_view webview) -> std::optional<std::string> {
        // Only the web views "main" and "second" have a window, each named like the view; any
        // other label gets none.
        if (webview == "main") return "main";
        if (webview == "second") return "second";
        return std::nullopt;
      },
      .invoke_handler = std::move(invoke_handler)});
}

std::optional<runtime::IpcResponse> handle(const bridge::RequestHandler& handler, const OwnedRequest& request,
                                           const runtime::IpcBodyReader& read_body) {
  // The header views point into `request`, which must outlive the handle call; `headers` itself
  // lives until this function returns.
  std::vector<runtime::IpcHeaderView> headers;
  for (const auto& [name, value] : request.headers) headers.push_back({name, value});
  const runtime::IpcRequest head{
      .method = request.method, .path = request.path, .headers = headers, .webview_label = request.webview_label};
  // A reader the caller gives is used unchanged; without one, the reader built below hands back
  // the request's own body.
  if (read_body) return handler.handle(head, read_body);
  return handler.handle(head, [&request] { return runtime::IpcBodyReader::result_type(request.body); });
}

OwnedRequest HandlerFixture::call(std::string_view key, std::string_view origin, std::string_view body) {
  OwnedRequest request;
  request.method = "POST";
  // The key becomes the path through the same encoding the page applies, so a key holding '/' or
  // spaces reaches the handler percent-encoded.
  request.path = encode_uri_component(key);
  // Callback 11 and error 12 are fixed ids, and the invoke key header equals the key the fixture's
  // handler was given, so only what the test changes afterwards sets a call apart.
  request.headers = {{"Origin", std::string(origin)},
                     {"Content-Type", "application/json"},
                     {"Casement-Callback", "11"},
                     {"Casement-Error", "12"},
                     {"Casement-Invoke-Key", std::string(test_invoke_key)}};
  request.body.assign(body.begin(), body.end());
  request.webview_label = "main";
  return request;
}

std::string body_text(const runtime::IpcResponse& response) { return {response.body.begin(), response.body.end()}; }

std::optional<std::string_view> response_header(const runtime::IpcResponse& response, std::string_view name) {
  return find_header(response.headers, name);
}

}  // namespace velmora::test_support::handler
