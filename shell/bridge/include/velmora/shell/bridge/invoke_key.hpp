#pragma once
// The per-process secret every call from the page must present: 16 bytes from
// the operating system's secure generator, as 20 characters of Z85.

#include <string>
#include <string_view>

namespace velmora::shell::bridge {

inline constexpr std::size_t invoke_key_length = 20;

// A fresh key from the secure generator; the builder draws one per process.
std::string draw_invoke_key();

// Takes the same time for every presented text of the key's length, so a
// page cannot find the key character by character.
bool invoke_key_matches(std::string_view key, std::string_view presented);

}  // namespace velmora::shell::bridge
