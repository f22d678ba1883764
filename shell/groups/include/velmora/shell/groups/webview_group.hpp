#pragma once
// The "webview" group: where the web views sit. `label` names the web view,
// the calling one when omitted; physical pixels.
//
//   get_all_webviews -> [{label, windowLabel}, ...]
//   webview_position -> {x, y}, relative to its window's content area
//   webview_size     -> {width, height}

#include "velmora/shell/host_operation_group.hpp"
#include "velmora/shell/runtime_windows.hpp"

namespace velmora::shell {

class WebViewGroup final : public HostOperationGroup {
 public:
  explicit WebViewGroup(WindowSystem& windows);
  CommandOutcome handle_command(const CommandCall& call) override;

 private:
  WindowSystem* windows_;
};

}  // namespace velmora::shell
