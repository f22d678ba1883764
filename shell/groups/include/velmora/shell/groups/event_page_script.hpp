#pragma once

#include <string>

namespace velmora::shell::groups {

// Defines __CASEMENT_EVENT_INTERNALS__.unregisterListener(event, id).
std::string event_page_script();

}  // namespace velmora::shell::groups
