#pragma once
// The page bridge's two secrets: the invoke key that every call presents and
// the body guard that marks the calls the bridge builds itself. Drawn once
// per process from the secure generator; no script of the page ever learns
// either. The library's definition is weak so that the test build of the
// program can give its tests known values, to play a page that learned them.

#include <string>

namespace velmora::shell::application {

struct PageSecrets {
  std::string invoke_key;
  std::string body_guard;
};

PageSecrets draw_page_secrets();

}  // namespace velmora::shell::application
