/*
 * Turns accelerator text such as "CmdOrCtrl+Shift+S" into modifier bits and a keysym, and tests
 * key presses against the result. Parsing ignores case and splits on "+". Modifiers come from a
 * table in which several names share each bit, and the text must end in exactly one key. A key is
 * a single letter, digit or listed punctuation character, F1 to F24, or a named key. A match
 * compares only the four known modifier bits, exactly, and folds an upper case letter in the press
 * to lower case.
 */
#include "velmora/shell/groups/menu_accelerator.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <utility>

#include <fmt/format.h>

namespace velmora::shell::groups {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  // Each byte goes through unsigned char, because std::tolower needs a value that fits unsigned
  // char.
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::optional<std::uint32_t> modifier_of(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::uint32_t>, 12> modifiers{{
      {"cmdorctrl", runtime::key_modifier_control},
      {"commandorcontrol", runtime::key_modifier_control},
      {"cmdorcontrol", runtime::key_modifier_control},
      {"commandorctrl", runtime::key_modifier_control},
      {"ctrl", runtime::key_modifier_control},
      {"control", runtime::key_modifier_control},
      {"shift", runtime::key_modifier_shift},
      {"alt", runtime::key_modifier_alt},
      {"option", runtime::key_modifier_alt},
      {"super", runtime::key_modifier_super},
      {"cmd", runtime::key_modifier_super},
      {"command", runtime::key_modifier_super},
  }};
  for (const auto& [modifier, bit] : modifiers)
    if (modifier == name) return bit;
  if (name == "meta") return runtime::key_modifier_super;
  return std::nullopt;
}

// X11 keysyms: printable ASCII keys are their own code, letters in lower case.
std::optional<std::uint32_t> keysym_of(std::string_view name) {
  if (name.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(name[0]);
    if (c >= 'a' && c <= 'z') return c;
    if (c >= '0' && c <= '9') return c;
    // "+" cannot be a key here because it splits the text, so it is spelled "plus" in the named
    // keys below.
    if (std::string_view("-=[]\\;',./`").find(static_cast<char>(c)) != std::string_view::npos) return c;
    return std::nullopt;
  }
  // "f12" gives 0xffbe + 11. The name[1] test refuses "f0" and "f05". The number > 24 test stops
  // long digit runs before they grow: "f1234" fails at its fourth digit, and "f123" fails the
  // range check after the loop.
  if (name.size() >= 2 && name[0] == 'f') {
    int number = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9' || number > 24) return std::nullopt;
      number = number * 10 + (c - '0');
    }
    if (name[1] != '0' && number >= 1 && number <= 24) return 0xffbe + static_cast<std::uint32_t>(number - 1);
    return std::nullopt;
  }
  static constexpr std::array<std::pair<std::string_view, std::uint32_t>, 24> keys{{
      {"space", 0x20},       {"plus", 0x2b},      {"minus", 0x2d},        {"tab", 0xff09},       {"enter", 0xff0d},
      {"return", 0xff0d},    {"escape", 0xff1b},  {"esc", 0xff1b},        {"backspace", 0xff08}, {"delete", 0xffff},
      {"del", 0xffff},       {"insert", 0xff63},  {"home", 0xff50},       {"end", 0xff57},       {"pageup", 0xff55},
      {"pagedown", 0xff56},  {"left", 0xff51},    {"up", 0xff52},         {"right", 0xff53},     {"down", 0xff54},
      {"arrowleft", 0xff51}, {"arrowup", 0xff52}, {"arrowright", 0xff53}, {"arrowdown", 0xff54},
  }};
  for (const auto& [key, keysym] : keys)
    if (key == name) return keysym;
  return std::nullopt;
}

// Only A to Z are folded, by adding 0x20, because the parser stores letter keys in lower case.
std::uint32_t lower_keysym(std::uint32_t keysym) { return keysym >= 'A' && keysym <= 'Z' ? keysym + 0x20 : keysym; }

}  // namespace

std::expected<runtime::Accelerator, std::string> parse_accelerator(std::string_view text) {
  // Every error quotes the whole input text, not only the part that failed.
  auto fail = [&](std::string_view reason) {
    return std::unexpected(fmt::format("invalid accelerator \"{}\": {}", text, reason));
  };
  if (text.empty()) return fail("it is empty");
  runtime::Accelerator accelerator;
  bool have_key = false;
  std::string_view rest = text;
  while (true) {
    const auto plus = rest.find('+');
    const std::string_view token = rest.substr(0, plus);
    // This catches "Ctrl++", a leading "+" and a trailing one: "Ctrl+" ends with an empty part.
    if (token.empty()) return fail("a part between \"+\" signs is empty");
    const std::string name = lower(token);
    // This is checked at the start of the part after the key, so "A+Ctrl" fails here.
    if (have_key) return fail("only the last part may be a key");
    if (auto modifier = modifier_of(name)) {
      // Aliases share bits, so "Ctrl+CmdOrCtrl+A" is refused as a repeat.
      if ((accelerator.modifiers & *modifier) != 0) return fail(fmt::format("\"{}\" repeats a modifier", token));
      accelerator.modifiers |= *modifier;
    } else if (auto keysym = keysym_of(name)) {
      accelerator.keysym = *keysym;
      have_key = true;
    } else {
      return fail(fmt::format("\"{}\" is neither a modifier nor a key", token));
    }
    if (plus == std::string_view::npos) break;
    rest.remove_prefix(plus + 1);
  }
  if (!have_key) return fail("it names no key");
  return accelerator;
}

bool accelerator_matches(const runtime::Accelerator& accelerator, const runtime::KeyPress& press) {
  constexpr std::uint32_t known = runtime::key_modifier_shift | runtime::key_modifier_control |
                                  runtime::key_modifier_alt | runtime::key_modifier_super;
  // Press bits outside the four known modifiers are ignored. Extra known ones still fail the
  // match, so Ctrl+Shift+C does not match "Ctrl+C".
  return (press.modifiers & known) == accelerator.modifiers && lower_keysym(press.keysym) == accelerator.keysym;
}

}  // namespace velmora::shell::groups
