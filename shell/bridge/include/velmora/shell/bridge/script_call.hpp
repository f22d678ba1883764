#pragma once
// How the shell hands the page what its page scripts need. Every page script
// is a .js file in the tree holding one function expression; the shell runs
// it by calling it, with its values as an object written as JSON (and, for a
// script that builds on others, those scripts), so that no value is ever
// spliced into a script's text. Later the shell reaches the page by calling
// the functions those scripts define, with JSON arguments.

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velmora::shell::bridge {

// "(<script>)(<argument>, ...)", a whole page script as well as an argument
// of another: `arguments` are JS expressions.
std::string call_page_script(std::string_view script, std::initializer_list<std::string_view> arguments);

// "window.<object>?.<function>(<argument>, ...);": `arguments` are JSON
// values, written as JSON text. A document the page scripts did not reach
// (an error page) has no such object, and ignores it.
std::string page_function_call(std::string_view object, std::string_view function,
                               std::initializer_list<nlohmann::json> arguments);

}  // namespace velmora::shell::bridge
