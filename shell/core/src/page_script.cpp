/*
 * Wraps page script text in an immediately invoked function, so its declarations get their own
 * scope.
 */
#include "velmora/shell/page_script.hpp"

namespace velmora::shell {

std::string wrap_page_script(std::string_view script) {
  std::string wrapped = "(function () { ";
  wrapped += script;
  wrapped += " })();";
  return wrapped;
}

}  // namespace velmora::shell
