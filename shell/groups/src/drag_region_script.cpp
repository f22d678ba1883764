/*
 * Builds the drag-region page script by calling the bundled drag_region script with one JSON
 * argument: the internals object's name and the marker key "casementDragRegion".
 */
#include "velmora/shell/groups/drag_region_script.hpp"

#include "velmora/shell/bridge/json_text.hpp"
#include "velmora/shell/bridge/script_call.hpp"
#include "velmora/shell/groups/scripts.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::groups {

std::string drag_region_script() {
  const nlohmann::json values = {{"internals", protocol::internals_object}, {"markerKey", "casementDragRegion"}};
  return bridge::call_page_script(scripts::drag_region, {bridge::json_text(values)});
}

}  // namespace velmora::shell::groups
