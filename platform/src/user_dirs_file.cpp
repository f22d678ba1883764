/*
 * Parses the text of user-dirs.dirs into a map from entry name to absolute folder, line by line: a
 * line counts only with a key XDG_<name>_DIR and a quoted value that is absolute or starts with
 * $HOME, which becomes the given home; a later line for the same name wins.
 */
#include "user_dirs_file.hpp"

#include <optional>

namespace velmora::platform {
namespace {

std::string_view trim_leading_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// The text between the quotes, with backslash escapes undone; nothing may
// follow the closing quote but blanks or a comment.
std::optional<std::string> quoted_value(std::string_view text) {
  // The quote must follow the equals sign directly; no blank is skipped before it.
  if (!text.starts_with('"')) return std::nullopt;
  std::string value;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      value += text[++i];
    } else if (c == '"') {
      const std::string_view rest = trim_leading_blanks(text.substr(i + 1));
      if (!rest.empty() && !rest.starts_with('#')) return std::nullopt;
      return value;
    } else {
      value += c;
    }
  }
  return std::nullopt;
}

}  // namespace

std::map<std::string, std::string, std::less<>> parse_user_dirs(std::string_view content, std::string_view home) {
  constexpr std::string_view prefix = "XDG_";
  constexpr std::string_view suffix = "_DIR";
  std::map<std::string, std::string, std::less<>> folders;
  while (!content.empty()) {
    const auto newline = content.find('\n');
    std::string_view line = trim_leading_blanks(content.substr(0, newline));
    content = newline == std::string_view::npos ? std::string_view{} : content.substr(newline + 1);
    // A Windows line end would otherwise leave a carriage return after the closing quote and
    // reject the line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const auto equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    // The length test rejects keys with no name, such as "XDG_DIR", where prefix and suffix
    // overlap, and "XDG__DIR".
    if (!key.starts_with(prefix) || !key.ends_with(suffix) || key.size() <= prefix.size() + suffix.size()) continue;
    const auto value = quoted_value(line.substr(equals + 1));
    if (!value) continue;

    std::string folder;
    const std::string_view home_variable = "$HOME";
    // "$HOME/Music" with home "/home/u" gives "/home/u/Music"; "$HOMEX" is neither expanded nor
    // absolute, so it is dropped.
    if (value->starts_with(home_variable) &&
        (value->size() == home_variable.size() || (*value)[home_variable.size()] == '/'))
      folder = std::string(home) + value->substr(home_variable.size());
    else if (value->starts_with('/'))
      folder = *value;
    else
      continue;  // relative values mean nothing to xdg-user-dirs either
    folders.insert_or_assign(std::string(key.substr(prefix.size(), key.size() - prefix.size() - suffix.size())),
                             std::move(folder));
  }
  return folders;
}

}  // namespace velmora::platform
