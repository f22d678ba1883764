/*
 * Makes the default builder: fresh page secrets, the call script rendered with them, an invoke
 * handler that declines every call, and a setup step that succeeds at once.
 */
#include "velmora/shell/application/application_builder.hpp"

#include "velmora/shell/application/page_secrets.hpp"
#include "velmora/shell/bridge/call_script.hpp"
#include "velmora/shell/groups/channel_group.hpp"
#include "velmora/shell/groups/os_name.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::application {

ApplicationBuilder ApplicationBuilder::with_default_settings() {
  ApplicationBuilder builder;
  PageSecrets secrets = draw_page_secrets();
  builder.invoke_key = std::move(secrets.invoke_key);
  builder.body_guard = std::move(secrets.body_guard);
  // The keys are read back from the builder after the moves above, so the script carries exactly
  // the values the builder keeps.
  builder.call_script = bridge::render_call_script(bridge::CallScriptValues{
      .message_processing_script = bridge::message_processing_script(),
      .os_name = groups::running_os_name(),
      .channel_fetch_key = protocol::channel_fetch_key,
      .invoke_key = builder.invoke_key,
      .body_guard = builder.body_guard,
  });
  builder.invoke_handler = [](const bridge::CommandCall&) -> std::optional<bridge::CommandOutcome> {
    return std::nullopt;
  };
  builder.setup = [](Application&) -> std::expected<void, std::string> { return {}; };
  return builder;
}

}  // namespace velmora::shell::application
