#pragma once
// A callback the page hands to a host operation, through which the host sends
// it a series of messages.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "velmora/shell/bridge/channel_data_queue.hpp"

namespace velmora::shell::bridge {

using ChannelMessage = std::variant<nlohmann::json, std::vector<std::uint8_t>>;

inline constexpr std::size_t max_inline_json_bytes = 8191;
inline constexpr std::size_t max_inline_raw_bytes = 1023;

// The script that hands `message` to the page's callback `channel_id`: inline
// when small, otherwise through `queue` and the page's fetch of it.
std::string channel_delivery_script(std::uint32_t channel_id, const ChannelMessage& message, ChannelDataQueue& queue);

class PageChannel {
 public:
  // `evaluate` runs a script in the page that owns the channel.
  using ScriptEvaluator = std::function<void(std::string script)>;

  PageChannel(std::uint32_t id, ChannelDataQueue& queue, ScriptEvaluator evaluate);

  std::uint32_t id() const { return id_; }
  void send(const ChannelMessage& message) const;

 private:
  std::uint32_t id_;
  ChannelDataQueue* queue_;
  ScriptEvaluator evaluate_;
};

}  // namespace velmora::shell::bridge
