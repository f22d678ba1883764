/*
 * Stops the process through the platform's fatal stop, with a message naming the record type the
 * shared state does not manage.
 */
#include "velmora/shell/groups/shared_state_store.hpp"

#include <fmt/format.h>

#include "velmora/platform/fatal_stop.hpp"

namespace velmora::shell::groups {

void SharedStateStore::fail_missing_record(std::string_view record_name) {
  platform::fatal_stop(
      fmt::format("state not managed for record type {}; add it to the shared state first", record_name));
}

}  // namespace velmora::shell::groups
