#pragma once

#include <string>

namespace velmora::shell::groups {

// The page side of the event group (scripts/events.js): the listener store
// and dispatcher, and __CASEMENT_EVENT_INTERNALS__.
std::string event_page_script();

}  // namespace velmora::shell::groups
