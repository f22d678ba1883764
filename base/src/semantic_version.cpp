/*
 * Parses and prints semantic version text. parse reads the three dot-separated numbers with
 * take_number, which consumes digits from a shrinking view. Everything before the first '+' is
 * then the '-'-led pre-release, and everything after it is build metadata; check_identifiers
 * checks both. to_string rebuilds the text from the fields.
 */
#include "velmora/base/semantic_version.hpp"

#include <fmt/format.h>

#include <limits>

namespace velmora::base {
namespace {

using Result = std::expected<SemanticVersion, SemverError>;

std::unexpected<SemverError> fail(std::string message) { return std::unexpected(SemverError{std::move(message)}); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_identifier_character(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// Reads the number at the front of `rest` and removes it from there.
std::expected<std::uint64_t, SemverError> take_number(std::string_view& rest, std::string_view what) {
  std::size_t length = 0;
  while (length < rest.size() && is_digit(rest[length])) ++length;
  if (length == 0) return fail(fmt::format("expected a number for the {} version", what));
  // A lone "0" is allowed, but "01" is rejected.
  if (length > 1 && rest[0] == '0') return fail(fmt::format("leading zero in the {} version", what));
  std::uint64_t value = 0;
  constexpr auto max = std::numeric_limits<std::uint64_t>::max();
  for (std::size_t i = 0; i < length; ++i) {
    const auto digit = static_cast<std::uint64_t>(rest[i] - '0');
    // This checks before multiplying, because value*10+digit fits only when value ≤
    // (max−digit)/10. With value 1844674407370955161, the digit 5 gives exactly the maximum and
    // passes, while 6 fails.
    if (value > (max - digit) / 10) return fail(fmt::format("the {} version does not fit in 64 bits", what));
    value = value * 10 + digit;
  }
  rest.remove_prefix(length);
  return value;
}

std::expected<void, SemverError> check_identifiers(std::string_view part, std::string_view what,
                                                   bool numeric_without_leading_zero) {
  if (part.empty()) return fail(fmt::format("empty {}", what));
  std::size_t start = 0;
  for (;;) {
    // A leading, trailing or doubled dot yields an empty identifier, so "alpha..1" fails at the
    // second dot.
    const std::size_t dot = part.find('.', start);
    const std::string_view identifier =
        part.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (identifier.empty()) return fail(fmt::format("empty identifier in the {}", what));
    bool numeric = true;
    for (const char c : identifier) {
      if (!is_identifier_character(c)) return fail(fmt::format("invalid character {:?} in the {}", c, what));
      numeric = numeric && is_digit(c);
    }
    // Only all-digit pre-release identifiers forbid a leading zero. "01" fails there, while "0a"
    // and any build metadata pass.
    if (numeric_without_leading_zero && numeric && identifier.size() > 1 && identifier[0] == '0')
      return fail(fmt::format("leading zero in numeric identifier {:?} of the {}", identifier, what));
    if (dot == std::string_view::npos) return {};
    start = dot + 1;
  }
}

}  // namespace

Result SemanticVersion::parse(std::string_view text) {
  if (text.empty()) return fail("empty version text");
  std::string_view rest = text;
  SemanticVersion version;
  const std::pair<std::uint64_t*, std::string_view> numbers[] = {
      {&version.major, "major"}, {&version.minor, "minor"}, {&version.patch, "patch"}};
  for (const auto& [field, what] : numbers) {
    // Every number but the major must follow a dot, and that dot is consumed here.
    if (field != &version.major) {
      if (rest.empty() || rest.front() != '.') return fail(fmt::format("expected '.' before the {} version", what));
      rest.remove_prefix(1);
    }
    auto number = take_number(rest, what);
    if (!number) return std::unexpected(std::move(number.error()));
    *field = *number;
  }

  // The split is at the first '+', so in "1.2.3+a+b" the build is "a+b", which then fails the
  // character check.
  const std::size_t plus = rest.find('+');
  std::string_view pre_release = rest.substr(0, plus);
  if (!pre_release.empty()) {
    if (pre_release.front() != '-')
      return fail(fmt::format("unexpected character {:?} after the patch version", pre_release.front()));
    pre_release.remove_prefix(1);
    if (auto checked = check_identifiers(pre_release, "pre-release", true); !checked)
      return std::unexpected(std::move(checked.error()));
    version.pre_release = std::string(pre_release);
  }
  if (plus != std::string_view::npos) {
    const std::string_view build = rest.substr(plus + 1);
    if (auto checked = check_identifiers(build, "build metadata", false); !checked)
      return std::unexpected(std::move(checked.error()));
    version.build = std::string(build);
  }
  return version;
}

std::string SemanticVersion::to_string() const {
  std::string text = fmt::format("{}.{}.{}", major, minor, patch);
  if (!pre_release.empty()) text += "-" + pre_release;
  if (!build.empty()) text += "+" + build;
  return text;
}

}  // namespace velmora::base
