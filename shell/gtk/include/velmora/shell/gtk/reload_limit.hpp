#pragma once
// How often the shell reloads a page on its own: at most `reloads` times
// within any stretch of `window`. A page that ends its web process as soon
// as it loads would otherwise reload for ever.

#include <chrono>
#include <cstddef>
#include <deque>

namespace velmora::shell::gtk {

class ReloadLimit {
 public:
  using Clock = std::chrono::steady_clock;

  ReloadLimit(std::size_t reloads, Clock::duration window) : reloads_(reloads), window_(window) {}

  // Whether a reload at `now` stays within the limit; one that does counts.
  bool take(Clock::time_point now);

 private:
  std::size_t reloads_;
  Clock::duration window_;
  std::deque<Clock::time_point> taken_;  // oldest first
};

}  // namespace velmora::shell::gtk
