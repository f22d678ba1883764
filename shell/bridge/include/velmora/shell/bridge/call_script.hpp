#pragma once
// The script through which every page sends its calls to the host. It defines
// window.__CASEMENT_INTERNALS__.

#include <string>
#include <string_view>

namespace velmora::shell::bridge {

struct CallScriptValues {
  std::string_view message_processing_script;  // a JS function expression: args -> {contentType, body}
  std::string_view os_name;
  std::string_view channel_fetch_key;
  std::string_view invoke_key;
  // The mark of the calls the script builds itself, by which the host reads
  // their bodies; it stays in the script's closure.
  std::string_view body_guard;
};

// The shell's message-processing script: how the page turns call arguments
// into a request body.
std::string_view message_processing_script();

std::string render_call_script(const CallScriptValues& values);

}  // namespace velmora::shell::bridge
