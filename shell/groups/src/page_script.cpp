/*
 * Wraps a script in a function that is called at once, so its top-level declarations stay local.
 */
#include "velmora/shell/groups/page_script.hpp"

namespace velmora::shell::groups {

std::string wrap_page_script(std::string_view script) {
  std::string wrapped = "(function () { ";
  wrapped += script;
  wrapped += " })();";
  return wrapped;
}

}  // namespace velmora::shell::groups
