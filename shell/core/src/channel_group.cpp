/*
 * Serves the channel group's one command, "fetch": it reads a numeric channel id from the call's
 * header, takes the queued data for that id, and replies with the data as parsed JSON or as raw
 * bytes. Any other command is not served, and a missing id, bad id or absent data becomes an error
 * reply.
 */
#include "velmora/shell/channel_group.hpp"

#include <cstdint>
#include <optional>

namespace velmora::shell {
namespace {

// Digits, after at most one leading "+"; leading zeros allowed; 32 bits.
std::optional<std::uint32_t> parse_channel_data_id(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  // Empty text, or a lone "+", is refused.
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // The sum is kept in 64 bits, so the check catches overflow before narrowing: "4294967296"
    // exceeds UINT32_MAX and is refused.
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

CommandOutcome reply_of(ChannelData data) {
  if (auto* json = std::get_if<JsonText>(&data)) {
    auto value = nlohmann::json::parse(json->text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return CommandError{"data is not valid JSON"};
    return Payload{std::move(value)};
  }
  // Data that is not JSON text is the byte vector, returned as a raw payload.
  return Payload{std::get<std::vector<std::uint8_t>>(std::move(data))};
}

}  // namespace

ChannelGroup::ChannelGroup(ChannelDataQueue& queue) : HostOperationGroup(std::string(channel_group_name)), queue_(&queue) {}

CommandOutcome ChannelGroup::handle_command(const CommandCall& call) {
  if (call.command != "fetch") return NoSuchCommand{};
  const auto header = call.header(channel_id_header);
  const auto id = header ? parse_channel_data_id(*header) : std::nullopt;
  if (!id) return CommandError{"missing channel id header"};
  auto data = queue_->take(*id);
  if (!data) return CommandError{"data not found"};
  return reply_of(std::move(*data));
}

}  // namespace velmora::shell
