#pragma once
// The window options in declared order, each with its keys and its own
// reader and comparison, so that code walking a WindowDefinition option by
// option never repeats the list.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "velmora/definition/window_definition.hpp"

namespace velmora::definition {

inline constexpr std::size_t window_option_count = 61;

struct WindowOption {
  std::string_view key;                     // camelCase, compared exactly
  std::array<std::string_view, 2> aliases;  // unused slots are empty
  // Stores `value` in the option, or returns why it does not fit.
  std::optional<std::string> (*read)(const nlohmann::json& value, WindowDefinition& into);
  bool (*same)(const WindowDefinition& a, const WindowDefinition& b);

  bool answers_to(std::string_view name) const {
    return name == key || (!aliases[0].empty() && name == aliases[0]) || (!aliases[1].empty() && name == aliases[1]);
  }
};

std::span<const WindowOption, window_option_count> window_options();

}  // namespace velmora::definition
