#pragma once
// The characters a window label may hold.

#include <string_view>

namespace velmora::definition {

inline constexpr std::string_view window_label_rule =
    "Window labels must only include alphanumeric characters, `-`, `/`, `:` and `_`.";

// ASCII letters and digits, '-', '/', ':' and '_'.
bool is_valid_window_label(std::string_view label);

}  // namespace velmora::definition
