#pragma once
// A document-start script for every frame: WebKit ends the program when it
// hands the shell a request body that holds a Blob (a Blob, a File, a
// FormData holding one, a Request made of one), so no request to the
// bridge's scheme leaves a frame with such a body.
//
// What leaves through the script carries a per-process guard in a header of
// its own; the scheme reads a body only when the guard is there. A request
// the script never saw (from a worker, or a frame it does not reach) is
// answered unread. The guard lives in the script's closure only: no
// function the page can reach holds it in its text.

#include <string>
#include <string_view>

namespace velmora::shell::bridge {

std::string scheme_body_script(std::string_view guard);

}  // namespace velmora::shell::bridge
