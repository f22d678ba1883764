/*
 * Fills placeholders in script templates and quotes text as JavaScript string literals.
 */
#include "velmora/shell/bridge/script_template.hpp"

#include <nlohmann/json.hpp>

#include "velmora/shell/bridge/json_text.hpp"

namespace velmora::shell::bridge {

// Scans once for '@'. At each one, the first fill whose placeholder starts there is replaced;
// otherwise the '@' is kept and scanning moves one character on. Values are never rescanned:
// "a@X@b" with @X@ mapped to "1@X@" gives "a1@X@b".
std::string fill_script_template(std::string_view script_template, std::span<const ScriptFill> fills) {
  std::string script;
  std::string_view rest = script_template;
  while (!rest.empty()) {
    const auto at = rest.find('@');
    script.append(rest.substr(0, at));
    if (at == std::string_view::npos) break;
    rest.remove_prefix(at);
    bool filled = false;
    for (const auto& [placeholder, value] : fills) {
      if (rest.starts_with(placeholder)) {
        script.append(value);
        rest.remove_prefix(placeholder.size());
        filled = true;
        break;
      }
    }
    if (!filled) {
      script += '@';
      rest.remove_prefix(1);
    }
  }
  return script;
}

std::string js_string(std::string_view text) { return json_text(nlohmann::json(text)); }

}  // namespace velmora::shell::bridge
