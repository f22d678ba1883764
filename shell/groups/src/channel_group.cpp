#include "velmora/shell/groups/channel_group.hpp"
#include "velmora/shell/protocol/wire_names.hpp"

#include <cstdint>
#include <optional>

namespace velmora::shell::groups {
namespace {

// Digits, after at most one leading "+"; leading zeros allowed; 32 bits.
std::optional<std::uint32_t> parse_channel_data_id(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

// What was stored goes back as it was: JSON text the shell wrote itself, so
// that the page reads it, its members in their order, as it would have
// inline, or bytes.
bridge::CommandOutcome reply_of(bridge::ChannelData data) {
  if (auto* json = std::get_if<bridge::JsonText>(&data)) return bridge::Payload{std::move(*json)};
  return bridge::Payload{std::get<std::vector<std::uint8_t>>(std::move(data))};
}

}  // namespace

ChannelGroup::ChannelGroup(bridge::ChannelDataQueue& queue)
    : TableGroup(std::string(protocol::channel_group_name)), queue_(&queue) {}

std::span<const GroupCommand<ChannelGroup>> ChannelGroup::commands() {
  static constexpr GroupCommand<ChannelGroup> table[] = {
      {"fetch",
       [](ChannelGroup& g, const bridge::CommandCall& call) -> bridge::CommandOutcome {
         const auto header = call.header(protocol::channel_id_header);
         const auto id = header ? parse_channel_data_id(*header) : std::nullopt;
         if (!id) return bridge::CommandError{"missing channel id header"};
         auto data = g.queue_->take(*id);
         if (!data) return bridge::CommandError{"data not found"};
         return reply_of(std::move(*data));
       },
       // The id comes in a header: the body, which any origin may send, stays unread.
       {.reads_body = false}},
  };
  return table;
}

}  // namespace velmora::shell::groups
