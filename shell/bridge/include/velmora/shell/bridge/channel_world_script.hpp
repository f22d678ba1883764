#pragma once
// The message channel's one door: a script in the shell's own script world,
// in the main frame only, that carries calls between the page's document
// and the channel. The page hands a call over as an event on its document,
// which no script of another frame's origin can dispatch there.

#include <string>
#include <string_view>

namespace velmora::shell::bridge {

std::string channel_world_script();

}  // namespace velmora::shell::bridge
