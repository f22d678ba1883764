#include "velmora/shell/groups/path_page_script.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "velmora/shell/bridge/json_text.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::groups {

std::string path_page_script(std::string_view os_name) {
  const bool windows = os_name == "windows";
  const nlohmann::json values = {{"sep", windows ? "\\" : "/"}, {"delimiter", windows ? ";" : ":"}};
  return fmt::format(
      "Object.defineProperty(window.{}.plugins, \"path\", "
      "{{ value: Object.freeze({}), enumerable: true }});",
      protocol::internals_object, bridge::json_text(values));
}

}  // namespace velmora::shell::groups
