/*
 * Times older than window_ are dropped first; a take then succeeds only while fewer than reloads_
 * remain.
 */
#include "velmora/shell/gtk/reload_limit.hpp"

namespace velmora::shell::gtk {

bool ReloadLimit::take(Clock::time_point now) {
  while (!taken_.empty() && now - taken_.front() >= window_) taken_.pop_front();
  if (taken_.size() >= reloads_) return false;
  taken_.push_back(now);
  return true;
}

}  // namespace velmora::shell::gtk
