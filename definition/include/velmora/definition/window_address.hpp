#pragma once
// The address a window opens, from its `url` option.

#include "velmora/base/web_address.hpp"
#include "velmora/definition/window_definition.hpp"

namespace velmora::definition {

// An application path of exactly "index.html" is `base` itself; any other
// path is resolved as a relative reference against `base`, and a resolution
// that fails is a fatal stop. External and custom-scheme addresses are
// opened as they are.
base::WebAddress window_address(const WindowUrl& url, const base::WebAddress& base);

}  // namespace velmora::definition
