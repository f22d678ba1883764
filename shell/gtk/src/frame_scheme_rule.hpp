#pragma once
// The web view's content rule that keeps the bridge's scheme out of reach of
// every frame but the main one, and of those frames' workers: WebKit blocks
// their requests before they leave the web process, so that no frame can
// hand the host a request, nor a body to hold, however large. The page
// bridge lives in the main frame alone, so no call of its comes from
// anywhere else.
//
// WebKit compiles the rule into a store of files: a web context with a data
// folder keeps them there, to be loaded again at the next start; an
// ephemeral one compiles it into a folder of its own that is gone once the
// rule is loaded.

#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace velmora::shell::gtk {

class FrameSchemeRule {
 public:
  // Starts loading the rule, or compiling it, for the web views whose data
  // lives below `data_directory` (none when it is empty).
  explicit FrameSchemeRule(const std::filesystem::path& data_directory);
  ~FrameSchemeRule();
  FrameSchemeRule(const FrameSchemeRule&) = delete;
  FrameSchemeRule& operator=(const FrameSchemeRule&) = delete;

  // Puts the rule into `content`, then calls `then`: at once when the rule
  // is ready, otherwise from the main loop once it is. Should WebKit fail to
  // make the rule, `then` runs all the same, the frames' requests reaching
  // the scheme, which reads no body but the bridge's own.
  void add_to(WebKitUserContentManager* content, std::function<void()> then);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace velmora::shell::gtk
