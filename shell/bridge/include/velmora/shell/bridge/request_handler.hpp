#pragma once
// The one handler of calls from the page, whichever road (the `ipc` scheme or
// the message channel) brought them.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "velmora/base/web_address.hpp"
#include "velmora/definition/access_policy.hpp"
#include "velmora/shell/bridge/call_router.hpp"
#include "velmora/shell/bridge/command_call.hpp"
#include "velmora/shell/runtime/ipc_message.hpp"

namespace velmora::shell::bridge {

struct RequestHandlerInputs {
  const definition::AccessPolicy& access_policy;
  std::mutex& access_policy_lock;
  base::WebAddress front_end_address;
  base::WebAddress asset_address;  // parsed from asset_address_origin
  std::string invoke_key;
  const CallRouter& groups;
  // The label of the window that holds a web view; nothing for an unknown one.
  std::function<std::optional<std::string>(std::string_view webview_label)> window_of_webview;
  // Serves a key that names no group; nothing means "not handled". May be empty.
  std::function<std::optional<CommandOutcome>(const CommandCall&)> invoke_handler = {};
};

class RequestHandler {
 public:
  explicit RequestHandler(RequestHandlerInputs inputs);

  // Nothing means "do not answer": the request did not present the key.
  // Method, headers, web view, key, command key and grant are checked on
  // the head; only a call that passed them all has its body read.
  std::optional<runtime::IpcResponse> handle(const runtime::IpcRequest& head,
                                             const runtime::IpcBodyReader& read_body) const;

 private:
  struct Admitted;
  std::variant<std::optional<runtime::IpcResponse>, Admitted> screen(const runtime::IpcRequest& head) const;

  RequestHandlerInputs in_;
  // The front end's origin as a page's Origin header writes it; empty when
  // that origin is opaque.
  std::string front_end_origin_;
};

}  // namespace velmora::shell::bridge
