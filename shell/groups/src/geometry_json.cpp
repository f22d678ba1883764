/*
 * Converts runtime sizes, positions, monitors and themes into the JSON the page reads, with
 * camelCase keys; a monitor nests a position and size for both its bounds and its work area.
 */
#include "geometry_json.hpp"

namespace velmora::shell::groups {

nlohmann::json size_json(const runtime::PhysicalSize& size) { return {{"width", size.width}, {"height", size.height}}; }

nlohmann::json position_json(const runtime::PhysicalPosition& position) {
  return {{"x", position.x}, {"y", position.y}};
}

nlohmann::json monitor_json(const runtime::MonitorInfo& monitor) {
  return {
      {"name", monitor.name},
      {"position", position_json(monitor.bounds.position)},
      {"size", size_json(monitor.bounds.size)},
      {"workArea",
       {{"position", position_json(monitor.work_area.position)}, {"size", size_json(monitor.work_area.size)}}},
      {"scaleFactor", monitor.scale_factor},
  };
}

nlohmann::json optional_monitor_json(const std::optional<runtime::MonitorInfo>& monitor) {
  // A missing monitor is JSON null, not an empty object.
  return monitor ? monitor_json(*monitor) : nlohmann::json(nullptr);
}

nlohmann::json theme_json(std::optional<runtime::Theme> theme) {
  if (!theme) return nullptr;
  // Any theme other than Dark reads as "light".
  return *theme == runtime::Theme::Dark ? "dark" : "light";
}

}  // namespace velmora::shell::groups
