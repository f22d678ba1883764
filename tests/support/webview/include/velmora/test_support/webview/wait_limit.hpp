#pragma once
// How long a web-view test waits for what it expects to see. Generous: under
// a loaded machine a sanitizer build is many times slower than alone, and a
// passing test never waits this long, since every wait ends on what it sees.

#include <chrono>

namespace velmora::test_support::webview {

inline constexpr std::chrono::seconds wait_limit{90};

}  // namespace velmora::test_support::webview
