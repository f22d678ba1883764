#pragma once
// A document-start script for every frame: WebKit ends the program when it
// hands the shell a request body that holds a Blob (a Blob, a File, a
// FormData holding one, a Request made of one), so no request to the
// bridge's scheme leaves a frame with such a body.

#include <string_view>

namespace velmora::shell {

std::string_view scheme_body_script();

}  // namespace velmora::shell
