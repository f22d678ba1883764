#pragma once
// The "webview" group: where the web views sit. `label` names the web view,
// the calling one when omitted; physical pixels.
//
//   get_all_webviews -> [{label, windowLabel}, ...]
//   webview_position -> {x, y}, relative to its window's content area
//   webview_size     -> {width, height}

#include "velmora/shell/groups/host_operation_group.hpp"
#include "velmora/shell/runtime/runtime_windows.hpp"

namespace velmora::shell::groups {

class WebViewGroup final : public TableGroup<WebViewGroup> {
 public:
  explicit WebViewGroup(runtime::WindowSystem& windows);

 private:
  friend TableGroup<WebViewGroup>;
  static std::span<const GroupCommand<WebViewGroup>> commands();
  bridge::CommandOutcome describe(const bridge::CommandCall& call);
  runtime::WindowSystem* windows_;
};

}  // namespace velmora::shell::groups
