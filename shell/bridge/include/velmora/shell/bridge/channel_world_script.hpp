#pragma once
// The message channel's one door: a script in the shell's own script world,
// in the main frame only, that carries calls between the page bridge and the
// channel. The bridge hands a call over as an event on a relay node that
// this script gives it at document start, before any script of the page
// runs, and that no script of the page ever holds.

#include <string>
#include <string_view>

namespace velmora::shell::bridge {

std::string channel_world_script();

}  // namespace velmora::shell::bridge
