/*
 * Checks that a window label uses only allowed characters.
 */
#include "velmora/definition/window_label.hpp"

#include <algorithm>

namespace velmora::definition {

bool is_valid_window_label(std::string_view label) {
  return std::ranges::all_of(label, [](char c) {
    // Any non-ASCII byte fails. An empty label passes, because all_of holds over no elements.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
           c == ':' || c == '_';
  });
}

}  // namespace velmora::definition
