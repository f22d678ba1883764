/*
 * Maps menu item ids to the page channel that receives their activations. The map is guarded by a
 * mutex, and a later set for the same id replaces the earlier channel.
 */
#include "velmora/shell/groups/menu_channel_table.hpp"

namespace velmora::shell::groups {

void MenuChannelTable::set(std::string item_id, bridge::PageChannel channel) {
  std::lock_guard guard(lock_);
  channels_.insert_or_assign(std::move(item_id), std::move(channel));
}

std::optional<bridge::PageChannel> MenuChannelTable::find(std::string_view item_id) const {
  std::lock_guard guard(lock_);
  auto it = channels_.find(std::string(item_id));
  if (it == channels_.end()) return std::nullopt;
  // A copy of the channel is returned, so the caller uses it after the lock is released.
  return it->second;
}

}  // namespace velmora::shell::groups
