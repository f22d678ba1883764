/*
 * Builds a page's Content-Security-Policy header: the configured policy, text or map, is parsed
 * into directives, the page's script and style hashes are added to script-src and style-src, and
 * the directives are written back as names with their sources, joined by semicolons.
 */
#include "page_security_policy.hpp"

#include <algorithm>
#include <string_view>

namespace velmora::shell::application {
namespace {

struct Directive {
  std::string name;  // lower case: directive names ignore case
  std::vector<std::string> sources;
};

std::string lower_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // ASCII letters only; other bytes are left as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  constexpr std::string_view blanks = " \t\n\f\r";
  for (std::size_t at = text.find_first_not_of(blanks); at != std::string_view::npos;) {
    // find_first_of gives npos for the last word, and min turns that into the text's end.
    const std::size_t end = std::min(text.find_first_of(blanks, at), text.size());
    words.emplace_back(text.substr(at, end - at));
    at = text.find_first_not_of(blanks, end);
  }
  return words;
}

std::vector<Directive> directives_of(const definition::ContentSecurityPolicy& policy) {
  std::vector<Directive> directives;
  if (const auto* text = std::get_if<std::string>(&policy)) {
    std::string_view rest = *text;
    while (!rest.empty()) {
      const std::size_t end = std::min(rest.find(';'), rest.size());
      auto words = words_of(rest.substr(0, end));
      // Skips past the semicolon, or to the end for the last segment. E.g. "Default-Src 'self';
      // ;img-src *" gives default-src ['self'] then img-src [*], with the empty segment skipped.
      rest.remove_prefix(std::min(end + 1, rest.size()));
      if (words.empty()) continue;
      directives.push_back({lower_case(words.front()), {words.begin() + 1, words.end()}});
    }
    return directives;
  }
  for (const auto& [name, sources] : std::get<1>(policy)) directives.push_back({lower_case(name), sources});
  // The map keeps no order of its own: the header is the same on every run.
  std::sort(directives.begin(), directives.end(),
            [](const Directive& a, const Directive& b) { return a.name < b.name; });
  return directives;
}

// Of directives named twice, the first one counts.
Directive* find(std::vector<Directive>& directives, std::string_view name) {
  auto found = std::find_if(directives.begin(), directives.end(), [&](const Directive& d) { return d.name == name; });
  return found == directives.end() ? nullptr : &*found;
}

void add_hashes(std::vector<Directive>& directives, std::string_view name, const std::vector<assets::CspHash>& hashes,
                assets::CspHashKind kind) {
  std::vector<std::string> added;
  for (const auto& hash : hashes) {
    if (hash.kind == kind) added.emplace_back(hash.value);
  }
  if (added.empty()) return;
  Directive* directive = find(directives, name);
  // E.g. default-src 'self' and a script hash h give default-src 'self'; script-src 'self' h. With
  // neither the directive nor default-src, the hashes are dropped.
  if (directive == nullptr) {
    const Directive* fallback = find(directives, "default-src");
    if (fallback == nullptr) return;
    // The fallback's sources are copied before emplace_back, which may reallocate the vector and
    // leave fallback dangling.
    Directive made{std::string(name), fallback->sources};
    directive = &directives.emplace_back(std::move(made));
  }
  directive->sources.insert(directive->sources.end(), added.begin(), added.end());
}

}  // namespace

std::string page_security_policy(const definition::ContentSecurityPolicy& configured,
                                 const std::vector<assets::CspHash>& hashes) {
  std::vector<Directive> directives = directives_of(configured);
  add_hashes(directives, "script-src", hashes, assets::CspHashKind::Script);
  add_hashes(directives, "style-src", hashes, assets::CspHashKind::Style);
  std::string text;
  for (const Directive& directive : directives) {
    if (!text.empty()) text += "; ";
    text += directive.name;
    // A directive with no sources is written as its name alone.
    for (const auto& source : directive.sources) text.append(" ").append(source);
  }
  return text;
}

}  // namespace velmora::shell::application
