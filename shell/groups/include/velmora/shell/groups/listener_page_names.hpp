#pragma once
// The page names of the event listeners, shared by every script the shell
// runs in a page to register, remove or deliver to a listener.

#include <string_view>

namespace velmora::shell::groups {

inline constexpr std::string_view listener_dispatcher_page_name = "__internal_unstable_listeners_function_id__";
inline constexpr std::string_view listener_store_page_name = "__internal_unstable_listeners_object_id__";

}  // namespace velmora::shell::groups
