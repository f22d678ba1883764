#pragma once
// The processes a process has started, and theirs, as /proc shows them now.

#include <string_view>
#include <vector>

namespace velmora::test_support::process {

// The living descendants of `pid` whose command name is `name` (as the
// kernel keeps it: its first 15 characters).
std::vector<int> descendants_named(int pid, std::string_view name);

}  // namespace velmora::test_support::process
