#pragma once
// The shell's own group: the page fetches, once, a message that was too large
// to hand to a page channel inline.

#include <string_view>

#include "velmora/shell/bridge/channel_data_queue.hpp"
#include "velmora/shell/groups/host_operation_group.hpp"

namespace velmora::shell::groups {

class ChannelGroup final : public TableGroup<ChannelGroup> {
 public:
  explicit ChannelGroup(bridge::ChannelDataQueue& queue);

 private:
  friend TableGroup<ChannelGroup>;
  static std::span<const GroupCommand<ChannelGroup>> commands();
  bridge::ChannelDataQueue* queue_;
};

}  // namespace velmora::shell::groups
