#include "velmora/shell/groups/group_initialization_error.hpp"

#include <fmt/format.h>

#include "velmora/shell/bridge/json_text.hpp"

namespace velmora::shell::groups {
namespace {

// A quoted text whose quotes and backslashes are escaped.
std::string quoted(const std::string& text) { return bridge::js_string(text); }

}  // namespace

std::string GroupInitializationError::debug_form() const {
  return fmt::format("GroupInitialization({}, {})", quoted(group), quoted(text));
}

std::string GroupInitializationError::describe() const {
  return fmt::format("group {} failed to initialize: {}", group, text);
}

}  // namespace velmora::shell::groups
