#include "velmora/shell/runtime/ipc_message.hpp"

#include <algorithm>

namespace velmora::shell::runtime {
bool same_header_name(std::string_view a, std::string_view b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::optional<std::string_view> find_header_view(const std::vector<IpcHeader>& headers, std::string_view name) {
  for (const auto& h : headers)
    if (same_header_name(h.name, name)) return h.value;
  return std::nullopt;
}

std::optional<std::string> find_header(const std::vector<IpcHeader>& headers, std::string_view name) {
  const auto value = find_header_view(headers, name);
  return value ? std::optional<std::string>(*value) : std::nullopt;
}

std::optional<std::string> IpcRequest::header(std::string_view name) const { return find_header(headers, name); }

}  // namespace velmora::shell::runtime
