#pragma once
// The page's shapes for sizes, positions, monitors and themes: {width,
// height}, {x, y}, {name, position, size, workArea {position, size},
// scaleFactor}, "light" / "dark" / null.

#include <optional>

#include <nlohmann/json.hpp>

#include "velmora/shell/runtime_windows.hpp"

namespace velmora::shell {

nlohmann::json size_json(const PhysicalSize& size);
nlohmann::json position_json(const PhysicalPosition& position);
nlohmann::json monitor_json(const MonitorInfo& monitor);
nlohmann::json optional_monitor_json(const std::optional<MonitorInfo>& monitor);
nlohmann::json theme_json(std::optional<Theme> theme);

}  // namespace velmora::shell
