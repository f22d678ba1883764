#pragma once
// Shared record: payloads too large to hand to a page channel inline, kept
// until the page fetches them once.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "velmora/shell/bridge/command_call.hpp"

namespace velmora::shell::bridge {

using ChannelData = std::variant<JsonText, std::vector<std::uint8_t>>;

// The next channel-data id of the process: 0, 1, 2, ...
std::uint32_t next_channel_data_id();

class ChannelDataQueue {
 public:
  static constexpr std::string_view record_name = "ChannelDataQueue";

  // Stores the payload under the next id of the process and gives the id.
  std::uint32_t store(ChannelData payload);
  // Removes and gives the payload stored under `id`.
  std::optional<ChannelData> take(std::uint32_t id);

 private:
  std::mutex lock_;
  std::unordered_map<std::uint32_t, ChannelData> entries_;
};

}  // namespace velmora::shell::bridge
