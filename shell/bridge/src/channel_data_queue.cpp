/*
 * Parks channel payloads under process-wide ids until the page asks for them. Each id comes from
 * one shared counter, and each payload can be taken once.
 */
#include "velmora/shell/bridge/channel_data_queue.hpp"

#include <atomic>

namespace velmora::shell::bridge {

std::uint32_t next_channel_data_id() {
  // Relaxed order is enough here: the counter only has to hand out distinct numbers, and the map
  // is guarded by the lock.
  static std::atomic<std::uint32_t> counter{0};
  return counter.fetch_add(1, std::memory_order_relaxed);
}

std::uint32_t ChannelDataQueue::store(ChannelData payload) {
  const std::uint32_t id = next_channel_data_id();
  std::lock_guard guard(lock_);
  entries_.insert_or_assign(id, std::move(payload));
  return id;
}

std::optional<ChannelData> ChannelDataQueue::take(std::uint32_t id) {
  std::lock_guard guard(lock_);
  // extract removes the entry while taking it, so a second take of the same id gives nullopt.
  auto node = entries_.extract(id);
  if (node.empty()) return std::nullopt;
  return std::move(node.mapped());
}

}  // namespace velmora::shell::bridge
