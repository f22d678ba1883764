#include <charconv>
#include <utility>

#include "echo_bridge.hpp"

namespace bridge_bench {
namespace {

constexpr std::pair<std::string_view, Answer::Kind> sized_answers[] = {{"text-", Answer::text},
                                                                        {"bytes-", Answer::bytes}};

}  // namespace

Answer read_answer(std::string_view name) {
  if (name == "echo") return {Answer::echo};
  if (name == "null") return {Answer::null};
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

std::string json_answer(const Answer& answer) {
  if (answer.kind != Answer::text) return "null";
  std::string text(answer.size, 'x');
  text.front() = text.back() = '"';
  return text;
}

}  // namespace bridge_bench
