/*
 * Finds headers by name without regard to ASCII case; one template serves both a call's view
 * headers and an answer's owned headers, so both overloads return the first match.
 */
#include "velmora/shell/runtime/ipc_message.hpp"

#include <algorithm>

namespace velmora::shell::runtime {
namespace {

template <class Header>
std::optional<std::string_view> first_named(std::span<const Header> headers, std::string_view name) {
  for (const auto& h : headers)
    if (same_header_name(h.name, name)) return std::string_view(h.value);
  return std::nullopt;
}

}  // namespace

bool same_header_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a == b) return true;  // names are mostly written alike
  // Only A–Z are folded, so "Content-Type" and "content-type" match, while bytes outside ASCII
  // letters must be equal.
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::optional<std::string_view> find_header(std::span<const IpcHeaderView> headers, std::string_view name) {
  return first_named(headers, name);
}

std::optional<std::string_view> find_header(std::span<const IpcHeader> headers, std::string_view name) {
  return first_named(headers, name);
}

}  // namespace velmora::shell::runtime
