#include "velmora/shell/groups/path_page_script.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace velmora::shell::groups {

std::string path_page_script(std::string_view os_name) {
  const bool windows = os_name == "windows";
  const nlohmann::json values = {{"sep", windows ? "\\" : "/"}, {"delimiter", windows ? ";" : ":"}};
  return fmt::format(
      "Object.defineProperty(window.__CASEMENT_INTERNALS__.plugins, \"path\", "
      "{{ value: Object.freeze({}), enumerable: true }});",
      values.dump());
}

}  // namespace velmora::shell::groups
