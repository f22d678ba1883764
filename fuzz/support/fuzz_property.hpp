#pragma once
// What the fuzz targets share: a property that fails stops the run the way
// a crash does, so that libFuzzer keeps the input, and the ways a target
// reads its input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <source_location>
#include <string_view>

namespace velmora::fuzz {

inline void require(bool holds, std::string_view property,
                    std::source_location where = std::source_location::current()) {
  if (holds) return;
  std::fprintf(stderr, "%s:%u: property failed: %.*s\n", where.file_name(), static_cast<unsigned>(where.line()),
               static_cast<int>(property.size()), property.data());
  std::abort();
}

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

struct FirstLine {
  std::string_view line;
  std::optional<std::string_view> rest;  // nothing when there is no newline
};

// Targets that read two texts take them as the first line and the rest.
inline FirstLine split_first_line(std::string_view text) {
  const std::size_t newline = text.find('\n');
  if (newline == std::string_view::npos) return {text, std::nullopt};
  return {text.substr(0, newline), text.substr(newline + 1)};
}

}  // namespace velmora::fuzz
