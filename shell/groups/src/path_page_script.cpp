/*
 * Builds the page script for path handling by calling the shared path script with one JSON
 * argument: the internals object plus the operating system's separator and delimiter.
 */
#include "velmora/shell/groups/path_page_script.hpp"

#include "velmora/shell/bridge/json_text.hpp"
#include "velmora/shell/bridge/script_call.hpp"
#include "velmora/shell/groups/scripts.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::groups {

std::string path_page_script(std::string_view os_name) {
  // Only the exact name "windows" picks "\" and ";"; any other name gets "/" and ":".
  const bool windows = os_name == "windows";
  const nlohmann::json values = {
      {"internals", protocol::internals_object}, {"sep", windows ? "\\" : "/"}, {"delimiter", windows ? ";" : ":"}};
  return bridge::call_page_script(scripts::path, {bridge::json_text(values)});
}

}  // namespace velmora::shell::groups
