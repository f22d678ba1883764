#include "velmora/shell/application/application_builder.hpp"

#include "velmora/shell/call_script.hpp"
#include "velmora/shell/channel_group.hpp"
#include "velmora/shell/invoke_key.hpp"
#include "velmora/shell/os_name.hpp"

namespace velmora::shell {

ApplicationBuilder ApplicationBuilder::with_default_settings() {
  ApplicationBuilder builder;
  builder.invoke_key = draw_invoke_key();
  builder.call_script = render_call_script(CallScriptValues{
      .message_processing_script = message_processing_script(),
      .os_name = running_os_name(),
      .channel_fetch_key = channel_fetch_key,
      .invoke_key = builder.invoke_key,
  });
  builder.invoke_handler = [](const CommandCall&) -> std::optional<CommandOutcome> { return std::nullopt; };
  builder.setup = [](Application&) -> std::expected<void, std::string> { return {}; };
  return builder;
}

}  // namespace velmora::shell
