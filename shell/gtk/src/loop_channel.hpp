#pragma once
// The loop's channel: any thread queues a message and wakes the main
// context; the main thread takes the queue. Closed when the loop ends.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "velmora/shell/runtime/runtime_proxy.hpp"

namespace velmora::shell::gtk {

class GLibLoopChannel final : public runtime::LoopChannel, public std::enable_shared_from_this<GLibLoopChannel> {
 public:
  // `on_wake` runs on the main thread after one or more sends.
  explicit GLibLoopChannel(std::function<void()> on_wake) : on_wake_(std::move(on_wake)) {}

  bool send(runtime::LoopMessage message) override;
  std::deque<runtime::LoopMessage> take_all();
  void close();

 private:
  static int wake(void* data);

  std::function<void()> on_wake_;
  std::mutex lock_;
  std::deque<runtime::LoopMessage> queue_;
  bool wake_pending_ = false;
  bool closed_ = false;
};

}  // namespace velmora::shell::gtk
