#pragma once
// Shared record: which page channel a menu item's activation is sent to.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "velmora/shell/bridge/page_channel.hpp"

namespace velmora::shell::groups {

class MenuChannelTable {
 public:
  static constexpr std::string_view record_name = "MenuChannelTable";

  void set(std::string item_id, bridge::PageChannel channel);
  std::optional<bridge::PageChannel> find(std::string_view item_id) const;

 private:
  mutable std::mutex lock_;
  std::unordered_map<std::string, bridge::PageChannel> channels_;
};

}  // namespace velmora::shell::groups
