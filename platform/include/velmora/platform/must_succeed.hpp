#pragma once
// Must-succeed conversions: a result that cannot fail with the constants of
// the build. An error makes a fatal stop whose report is a fixed text and the
// error's description. Every caller shares one source position, so only the
// description tells which conversion failed.

#include <expected>
#include <string_view>
#include <utility>

namespace velmora::platform {

// "a result that had to succeed held an error: " + description
[[noreturn]] void fail_must_succeed(std::string_view description);

// E must offer `std::string describe() const`.
template <class T, class E>
T must_succeed(std::expected<T, E>&& result) {
  if (!result) fail_must_succeed(result.error().describe());
  return std::move(*result);
}

}  // namespace velmora::platform
