#pragma once
// The page's shapes for sizes, positions, monitors and themes: {width,
// height}, {x, y}, {name, position, size, workArea {position, size},
// scaleFactor}, "light" / "dark" / null.

#include <optional>

#include <nlohmann/json.hpp>

#include "velmora/shell/runtime/runtime_windows.hpp"

namespace velmora::shell::groups {

nlohmann::json size_json(const runtime::PhysicalSize& size);
nlohmann::json position_json(const runtime::PhysicalPosition& position);
nlohmann::json monitor_json(const runtime::MonitorInfo& monitor);
nlohmann::json optional_monitor_json(const std::optional<runtime::MonitorInfo>& monitor);
nlohmann::json theme_json(std::optional<runtime::Theme> theme);

}  // namespace velmora::shell::groups
