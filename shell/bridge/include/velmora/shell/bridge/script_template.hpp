#pragma once
// Page scripts written with @NAME@ placeholders, filled with JS expressions
// (most often the wire names, as JSON strings) before the page gets them.

#include <span>
#include <string>
#include <string_view>

namespace velmora::shell::bridge {

struct ScriptFill {
  std::string_view placeholder;  // "@NAME@"
  std::string value;             // a JS expression
};

// One pass, so a value is never searched for placeholders; an '@' that
// starts no placeholder stays as it is.
std::string fill_script_template(std::string_view script_template, std::span<const ScriptFill> fills);

// `text` as a JS string literal (JSON), so no text can end the literal.
std::string js_string(std::string_view text);

}  // namespace velmora::shell::bridge
