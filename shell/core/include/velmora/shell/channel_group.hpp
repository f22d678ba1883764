#pragma once
// The shell's own group: the page fetches, once, a message that was too large
// to hand to a page channel inline.

#include <string_view>

#include "velmora/shell/channel_data_queue.hpp"
#include "velmora/shell/host_operation_group.hpp"

namespace velmora::shell {

inline constexpr std::string_view channel_group_name = "__casement_channel__";
inline constexpr std::string_view channel_fetch_key = "plugin:__casement_channel__|fetch";
inline constexpr std::string_view channel_id_header = "Casement-Channel-Id";

class ChannelGroup final : public HostOperationGroup {
 public:
  explicit ChannelGroup(ChannelDataQueue& queue);
  CommandOutcome handle_command(const CommandCall& call) override;

 private:
  ChannelDataQueue* queue_;
};

}  // namespace velmora::shell
