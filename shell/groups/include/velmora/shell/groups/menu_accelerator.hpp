#pragma once
// Accelerator texts as pages write them: modifiers and one key joined by
// "+", in any letter case ("CmdOrCtrl+Shift+S", "Alt+F4"). CmdOrCtrl is the
// Control key here.

#include <expected>
#include <string>
#include <string_view>

#include "velmora/shell/runtime/runtime.hpp"
#include "velmora/shell/runtime/runtime_menus.hpp"

namespace velmora::shell::groups {

// The accelerator, or the reason the text is not one.
std::expected<runtime::Accelerator, std::string> parse_accelerator(std::string_view text);

// Exactly these modifiers and this key; a letter matches in either case, as
// Shift changes the keysym GTK reports.
bool accelerator_matches(const runtime::Accelerator& accelerator, const runtime::KeyPress& press);

}  // namespace velmora::shell::groups
