#include <algorithm>
#include <charconv>
#include <map>
#include <string>
#include <utility>

#include "echo_bridge.hpp"

namespace bridge_bench {
namespace {

constexpr std::pair<std::string_view, Answer::Kind> sized_answers[] = {
    {"text-", Answer::text}, {"bytes-", Answer::bytes}, {"take-", Answer::take}};
constexpr std::string_view emit_prefix = "emit/";

// Event names go into the delivery script as they are: no quote or backslash.
bool plain_name(std::string_view name) {
  return !name.empty() &&
         std::ranges::all_of(name, [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

}  // namespace

Answer read_answer(std::string_view name) {
  if (name == "echo") return {Answer::echo};
  if (name == "null") return {Answer::null};
  if (name.starts_with(emit_prefix)) {
    const std::string_view event = name.substr(emit_prefix.size());
    return plain_name(event) ? Answer{Answer::emit, 0, event} : Answer{};
  }
  for (const auto& [prefix, kind] : sized_answers) {
    if (!name.starts_with(prefix)) continue;
    const std::string_view digits = name.substr(prefix.size());
    std::size_t size = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
    const bool whole = error == std::errc() && end == digits.data() + digits.size() && !digits.empty();
    // A JSON string has its two quotes at least.
    if (whole && (kind != Answer::text || size >= 2)) return {kind, size};
  }
  return {};
}

GBytes* made_answer(const Answer& answer) {
  static std::map<std::pair<Answer::Kind, std::size_t>, GBytes*> made;
  GBytes*& bytes = made[{answer.kind, answer.size}];
  if (bytes == nullptr) {
    if (answer.kind == Answer::bytes) {
      bytes = g_bytes_new_take(g_malloc0(answer.size), answer.size);
    } else if (answer.kind == Answer::text) {
      std::string text(answer.size, 'x');
      text.front() = text.back() = '"';
      bytes = g_bytes_new(text.data(), text.size());
    } else {
      bytes = g_bytes_new_static("null", 4);
    }
  }
  return g_bytes_ref(bytes);
}

}  // namespace bridge_bench
