// The test build of the program takes the page bridge's secrets from its
// test when the test gives them (VELMORA_TEST_INVOKE_KEY,
// VELMORA_TEST_BODY_GUARD), so that a test page can play a page that learned
// them; otherwise it draws them as the real program does.

#include <cstdlib>

#include "velmora/shell/application/page_secrets.hpp"
#include "velmora/shell/bridge/invoke_key.hpp"

namespace velmora::shell::application {
namespace {

std::string given_or_drawn(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0' ? std::string(value) : bridge::draw_invoke_key();
}

}  // namespace

PageSecrets draw_page_secrets() {
  return {.invoke_key = given_or_drawn("VELMORA_TEST_INVOKE_KEY"),
          .body_guard = given_or_drawn("VELMORA_TEST_BODY_GUARD")};
}

}  // namespace velmora::shell::application
