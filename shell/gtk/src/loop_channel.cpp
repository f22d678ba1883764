/*
 * Sends from any thread queue a message and schedule at most one idle wake at a time on the
 * default main context, which runs on_wake so that the main thread can take the queue; close
 * empties the queue and turns later sends away.
 */
#include "loop_channel.hpp"

#include <glib.h>

namespace velmora::shell::gtk {

bool GLibLoopChannel::send(runtime::LoopMessage message) {
  std::lock_guard lock(lock_);
  if (closed_) return false;
  queue_.push_back(std::move(message));
  if (!wake_pending_) {
    wake_pending_ = true;
    // g_idle_add is safe from any thread and wakes the default context.
    auto* self = new std::shared_ptr<GLibLoopChannel>(shared_from_this());
    g_idle_add_full(G_PRIORITY_DEFAULT, &GLibLoopChannel::wake, self,
                    [](void* data) { delete static_cast<std::shared_ptr<GLibLoopChannel>*>(data); });
  }
  return true;
}

int GLibLoopChannel::wake(void* data) {
  auto& self = *static_cast<std::shared_ptr<GLibLoopChannel>*>(data);
  {
    std::lock_guard lock(self->lock_);
    self->wake_pending_ = false;
    if (self->closed_) return G_SOURCE_REMOVE;
  }
  self->on_wake_();
  return G_SOURCE_REMOVE;
}

std::deque<runtime::LoopMessage> GLibLoopChannel::take_all() {
  std::lock_guard lock(lock_);
  return std::exchange(queue_, {});
}

void GLibLoopChannel::close() {
  std::lock_guard lock(lock_);
  closed_ = true;
  queue_.clear();
}

}  // namespace velmora::shell::gtk
