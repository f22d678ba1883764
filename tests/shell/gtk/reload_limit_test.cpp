// The limit on the shell's own reloads: a sliding stretch of time, in which
// refused reloads do not count.

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "velmora/shell/gtk/reload_limit.hpp"

namespace {

using namespace std::chrono_literals;
using velmora::shell::gtk::ReloadLimit;

TEST(ReloadLimitTest, AllowsSoManyReloadsWithinAnyStretchOfItsWindow) {
  struct Case {
    const char* what;
    std::vector<std::chrono::seconds> at;
    std::vector<bool> allowed;
  };
  // In the second case, the reload at 59s would be the fourth within 60 seconds, so it is refused.
  // At 60s the reload from 0s has left the window, so that one is allowed. In the third case, the
  // refused reloads at 30s and 40s do not count, so 61s and 62s pass once 0s and 1s have left.
  const Case cases[] = {
      {"three at once, then none", {0s, 0s, 0s, 0s, 1s}, {true, true, true, false, false}},
      {"the oldest leaves the window at its end", {0s, 10s, 20s, 59s, 60s}, {true, true, true, false, true}},
      {"refused ones do not count", {0s, 1s, 2s, 30s, 40s, 61s, 62s}, {true, true, true, false, false, true, true}},
      {"spread out, every one", {0s, 30s, 60s, 90s, 120s, 150s}, {true, true, true, true, true, true}},
      {"a quiet while restores the whole limit",
       {0s, 1s, 2s, 200s, 201s, 202s, 203s},
       {true, true, true, true, true, true, false}},
  };
  for (const Case& c : cases) {
    // Each case starts from a new limit of 3 reloads per 60 seconds.
    ReloadLimit limit(3, 60s);
    // Times are offsets from a point 1000 seconds after the clock's zero.
    const auto start = ReloadLimit::Clock::time_point{} + 1000s;
    for (std::size_t i = 0; i < c.at.size(); ++i)
      EXPECT_EQ(limit.take(start + c.at[i]), c.allowed[i]) << c.what << ", reload " << i << " at " << c.at[i].count();
  }
}

}  // namespace
