#pragma once
// The sending end of the event loop's channel. Any thread may hold a copy and
// send; copies share the channel. A send after the loop has ended is dropped
// and reported as false, never as an error.

#include <functional>
#include <memory>
#include <utility>
#include <variant>

#include "velmora/shell/runtime/runtime_events.hpp"

namespace velmora::shell::runtime {

// Work done on the main thread by the loop itself, not seen by the run callback.
struct MainThreadWork {
  std::function<void()> work;
};

// Ends the loop with `code` once the current dispatch is over.
struct ExitRequest {
  int code = 0;
};

using LoopMessage = std::variant<UserEvent, MenuEvent, MainThreadWork, ExitRequest>;

// Implemented by the backend; thread-safe.
class LoopChannel {
 public:
  virtual ~LoopChannel() = default;
  virtual bool send(LoopMessage message) = 0;
};

class EventLoopProxy {
 public:
  explicit EventLoopProxy(std::shared_ptr<LoopChannel> channel) : channel_(std::move(channel)) {}

  bool send_user_event(UserEvent event) { return channel_->send(std::move(event)); }
  bool send_menu_event(MenuEvent event) { return channel_->send(std::move(event)); }
  bool run_on_main_thread(std::function<void()> work) { return channel_->send(MainThreadWork{std::move(work)}); }
  // A quit request is an exit request with code 0.
  bool request_exit(int code) { return channel_->send(ExitRequest{code}); }

 private:
  std::shared_ptr<LoopChannel> channel_;
};

}  // namespace velmora::shell::runtime
