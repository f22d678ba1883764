#include "geometry_json.hpp"

namespace velmora::shell {

nlohmann::json size_json(const PhysicalSize& size) { return {{"width", size.width}, {"height", size.height}}; }

nlohmann::json position_json(const PhysicalPosition& position) { return {{"x", position.x}, {"y", position.y}}; }

nlohmann::json monitor_json(const MonitorInfo& monitor) {
  return {
      {"name", monitor.name},
      {"position", position_json(monitor.bounds.position)},
      {"size", size_json(monitor.bounds.size)},
      {"workArea",
       {{"position", position_json(monitor.work_area.position)}, {"size", size_json(monitor.work_area.size)}}},
      {"scaleFactor", monitor.scale_factor},
  };
}

nlohmann::json optional_monitor_json(const std::optional<MonitorInfo>& monitor) {
  return monitor ? monitor_json(*monitor) : nlohmann::json(nullptr);
}

nlohmann::json theme_json(std::optional<Theme> theme) {
  if (!theme) return nullptr;
  return *theme == Theme::Dark ? "dark" : "light";
}

}  // namespace velmora::shell
