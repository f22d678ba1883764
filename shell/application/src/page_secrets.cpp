/*
 * Draws the two page secrets by two separate calls to the invoke-key generator.
 */
#include "velmora/shell/application/page_secrets.hpp"

#include "velmora/shell/bridge/invoke_key.hpp"

namespace velmora::shell::application {

__attribute__((weak)) PageSecrets draw_page_secrets() {
  return {.invoke_key = bridge::draw_invoke_key(), .body_guard = bridge::draw_invoke_key()};
}

}  // namespace velmora::shell::application
