#pragma once
// The event listeners of every page: the two page names the injected scripts
// use, and one id counter shared by every window and web view.

#include <atomic>
#include <cstdint>
#include <string_view>

#include "velmora/shell/groups/listener_page_names.hpp"

namespace velmora::shell::application {

class ListenerRegistry {
 public:
  // The registry's record of the names; the scripts take them from listener_page_names.hpp.
  std::string_view dispatcher_name() const { return groups::listener_dispatcher_page_name; }
  std::string_view store_name() const { return groups::listener_store_page_name; }

  // 0 for the first listener of the application, then 1, 2, ...
  std::uint32_t next_listener_id() { return next_id_.fetch_add(1, std::memory_order_relaxed); }

 private:
  std::atomic<std::uint32_t> next_id_{0};
};

}  // namespace velmora::shell::application
