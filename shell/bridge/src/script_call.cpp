/*
 * Builds JavaScript call expressions as page script text.
 */
#include "velmora/shell/bridge/script_call.hpp"

#include "velmora/shell/bridge/json_text.hpp"

namespace velmora::shell::bridge {

// Arguments go in verbatim, so each must already be JavaScript: script f with arguments 1 and x
// gives (f)(1, x).
std::string call_page_script(std::string_view script, std::initializer_list<std::string_view> arguments) {
  std::string call = "(";
  call += script;
  call += ")(";
  bool first = true;
  for (const std::string_view argument : arguments) {
    if (!first) call += ", ";
    call += argument;
    first = false;
  }
  call += ')';
  return call;
}

// Arguments become JSON text, while object and function go in unescaped; the ?. skips the call
// when window lacks object.
std::string page_function_call(std::string_view object, std::string_view function,
                               std::initializer_list<nlohmann::json> arguments) {
  std::string call = "window.";
  call += object;
  call += "?.";
  call += function;
  call += '(';
  bool first = true;
  for (const nlohmann::json& argument : arguments) {
    if (!first) call += ", ";
    append_json_text(call, argument);
    first = false;
  }
  call += ");";
  return call;
}

}  // namespace velmora::shell::bridge
