#pragma once
// The default window icon: 32 by 32 pixels, RGBA, rows top to bottom, every
// pixel opaque. The same picture as the 32-pixel entry of the executable's
// icon group.

#include <array>
#include <cstdint>
#include <span>

namespace velmora::definition {

inline constexpr std::uint32_t window_icon_size = 32;
inline constexpr std::size_t window_icon_byte_count = window_icon_size * window_icon_size * 4;

// Made by the build from icons/32x32.png.
extern const std::array<std::uint8_t, window_icon_byte_count> window_icon_pixels;

struct WindowIcon {
  std::span<const std::uint8_t> rgba;  // a view of constant data
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

inline WindowIcon default_window_icon() {
  return WindowIcon{.rgba = window_icon_pixels, .width = window_icon_size, .height = window_icon_size};
}

}  // namespace velmora::definition
