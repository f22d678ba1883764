/*
 * Parses an address string, optionally against a base address, into a WebAddress by running one
 * character-driven state machine and then storing the serialized href. parse trims and filters the
 * input, then runs the byte instantiation for ASCII input and the code-point one otherwise, so
 * both share the same parse_code_points loop. Inside the loop one shared buffer collects scheme,
 * authority, host or port text, and path_buffer collects the current path segment. States hand
 * control to one another, often by stepping the pointer back so the next state rereads the same
 * character. Host text goes to parse_host, escaping goes to append_percent_encoded, and serialize
 * builds href last.
 */
#include "web_address_parser.hpp"

#include <cstddef>

#include "web_address_host.hpp"
#include "web_address_schemes.hpp"
#include "web_address_text.hpp"

namespace velmora::base {
namespace {

using namespace web_address;

// Each pass of the main loop runs exactly one state on one character, or on kEnd once the pointer
// is past the input.
enum class State {
  SchemeStart,
  Scheme,
  NoScheme,
  SpecialRelativeOrAuthority,
  PathOrAuthority,
  Relative,
  RelativeSlash,
  SpecialAuthoritySlashes,
  SpecialAuthorityIgnoreSlashes,
  Authority,
  Host,
  Port,
  File,
  FileSlash,
  FileHost,
  PathStart,
  Path,
  OpaquePath,
  Query,
  Fragment,
};

// Outside Unicode, so no input code point can look like it.
constexpr char32_t kEnd = 0xFFFFFFFF;

// Leading and trailing C0 controls and spaces go; tabs and newlines go everywhere.
template <class Unit>
std::basic_string<Unit> prepare_input(std::basic_string_view<Unit> text) {
  // Widens bytes or code points alike, so the same comparisons below work for both unit types.
  const auto at = [&](std::size_t i) { return static_cast<char32_t>(text[i]); };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && at(begin) <= 0x20) ++begin;
  while (end > begin && at(end - 1) <= 0x20) --end;
  std::basic_string<Unit> out;
  out.reserve(end - begin);
  // Tab, line feed and carriage return are dropped wherever they occur, so "ht\ntp:" reads as
  // "http:".
  for (std::size_t i = begin; i < end; ++i) {
    const char32_t c = at(i);
    if (c != 0x09 && c != 0x0A && c != 0x0D) out.push_back(text[i]);
  }
  return out;
}

template <typename Text>
bool is_windows_drive_letter(const Text& text) {
  // The text must be exactly two units, an ASCII letter then ':' or '|': "C|" and "c:" qualify,
  // "C:/" does not.
  return text.size() == 2 && is_ascii_alpha(static_cast<char32_t>(text[0])) && (text[1] == ':' || text[1] == '|');
}

bool is_normalized_windows_drive_letter(std::string_view text) {
  // Only the ':' form counts as normalized, which is the form the Path state rewrites a first
  // segment into.
  return is_windows_drive_letter(text) && text[1] == ':';
}

template <class Unit>
bool starts_with_windows_drive_letter(std::basic_string_view<Unit> rest) {
  // A drive letter must be followed by the end, '/', '\\', '?' or '#': "C:/x" qualifies, "C:x"
  // does not.
  if (rest.size() < 2 || !is_windows_drive_letter(rest.substr(0, 2))) return false;
  if (rest.size() == 2) return true;
  const auto third = static_cast<char32_t>(rest[2]);
  return third == '/' || third == '\\' || third == '?' || third == '#';
}

// Only A to Z change; bytes at or above 0x80 pass through unchanged.
std::string ascii_lowercase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(ascii_lower(static_cast<unsigned char>(c)));
  return out;
}

// A percent-encoded dot counts as a dot in either case, so ".", "%2e" and "%2E" are all single-dot
// segments.
bool is_single_dot_segment(std::string_view segment) { return segment == "." || ascii_lowercase(segment) == "%2e"; }

bool is_double_dot_segment(std::string_view segment) {
  // Lengths outside 2 to 6 cannot match any of the four spellings, so they skip the lowercase
  // copy; "%2E%2e" lowercases to "%2e%2e" and matches.
  if (segment.size() < 2 || segment.size() > 6) return false;
  const std::string lowered = ascii_lowercase(segment);
  return lowered == ".." || lowered == ".%2e" || lowered == "%2e." || lowered == "%2e%2e";
}

std::unexpected<WebAddressError> fail(std::string message) {
  return std::unexpected(WebAddressError{std::move(message)});
}

}  // namespace

std::expected<WebAddress, WebAddressError> WebAddressParser::parse(std::string_view bytes, const WebAddress* base) {
  // ASCII input stays as bytes; anything else is first decoded to code points, where decode_utf8
  // turns invalid sequences into U+FFFD.
  if (is_ascii(bytes)) {
    const std::string input = prepare_input(bytes);
    return parse_code_points<char>(input, base);
  }
  const std::u32string decoded = decode_utf8(bytes);
  const std::u32string input = prepare_input(std::u32string_view(decoded));
  return parse_code_points<char32_t>(input, base);
}

template <class Unit>
std::expected<WebAddress, WebAddressError> WebAddressParser::parse_code_points(std::basic_string_view<Unit> input,
                                                                               const WebAddress* base) {
  // The length is signed so that a state can step the pointer back to -1, which the loop's
  // increment then brings to 0.
  const auto length = static_cast<std::ptrdiff_t>(input.size());
  WebAddress url;
  State state = State::SchemeStart;
  std::basic_string<Unit> buffer;  // scheme, authority, host or port text being read
  std::string path_buffer;         // the path segment being read, already percent-encoded
  // Set by the first '@' in the authority; each later '@' is kept in the credentials as "%40".
  bool at_sign_seen = false;
  // True between '[' and ']' in host text, so the colons of a bracketed address don't start a
  // port.
  bool inside_brackets = false;
  // Set at the first ':' across all credential text; from then on every code point goes to the
  // password.
  bool password_token_seen = false;
  // Refreshed by set_scheme on each call; it decides backslash handling, the query encode set and
  // whether parse_host treats the host as opaque.
  bool special = false;

  // Looks one unit ahead without reading past the end, so it returns false at the last character.
  auto next_is = [&](std::ptrdiff_t pointer, char32_t wanted) {
    return pointer + 1 < length && static_cast<char32_t>(input[static_cast<std::size_t>(pointer + 1)]) == wanted;
  };
  // The remaining input includes the character at the pointer itself.
  auto rest_from = [&](std::ptrdiff_t pointer) { return input.substr(static_cast<std::size_t>(pointer)); };
  // Input read as bytes is ASCII, so every code point fits the buffer's unit.
  auto keep = [&](char32_t c) { buffer.push_back(static_cast<Unit>(c)); };
  auto set_host = [&](ParsedHost host) {
    url.host_ = std::move(host.serialized);
    url.host_kind_ = host.kind;
  };
  // Copies credentials, host and port but not the path, which callers take separately.
  auto copy_authority = [&](const WebAddress& from) {
    url.username_ = from.username_;
    url.password_ = from.password_;
    url.host_ = from.host_;
    url.host_kind_ = from.host_kind_;
    url.port_ = from.port_;
  };
  // Drops the last path segment, except that a file address whose only segment is a normalized
  // drive letter such as "C:" keeps it, so ".." cannot climb above the drive.
  auto shorten_path = [&] {
    if (url.scheme_ == "file" && url.path_.size() == 1 && is_normalized_windows_drive_letter(url.path_[0])) {
      return;
    }
    if (!url.path_.empty()) url.path_.pop_back();
  };
  // A relative reference starts from the base's path and query: "?" and "#"
  // begin a new query or fragment, and anything else replaces the query and
  // is read again as a path. True in that last case, where the caller shortens
  // the base's path and steps back to read the character again.
  auto continue_from_base = [&](char32_t c) {
    // The base's fragment is never copied; at kEnd the path and query stay as copied and the
    // function returns false.
    url.path_ = base->path_;
    url.query_ = base->query_;
    if (c == '?') {
      url.query_ = std::string();
      state = State::Query;
    } else if (c == '#') {
      url.fragment_ = std::string();
      state = State::Fragment;
    } else if (c != kEnd) {
      url.query_.reset();
      state = State::Path;
      return true;
    }
    return false;
  };
  auto set_scheme = [&](std::string scheme) {
    url.scheme_ = std::move(scheme);
    special = is_special_scheme(url.scheme_);
  };

  // The pointer runs one past the input so every state sees kEnd; a state that steps back at kEnd
  // sees kEnd again, and only the check at the foot of the loop ends it.
  for (std::ptrdiff_t pointer = 0;; ++pointer) {
    const char32_t c = pointer < length ? static_cast<char32_t>(input[static_cast<std::size_t>(pointer)]) : kEnd;
    const bool ends_authority = c == kEnd || c == '/' || c == '?' || c == '#' || (special && c == '\\');
    switch (state) {
      // A leading letter starts a scheme; anything else, including empty input, steps back and is
      // read again with no scheme.
      case State::SchemeStart:  // scheme start state
        if (is_ascii_alpha(c)) {
          keep(ascii_lower(c));
          state = State::Scheme;
        } else {
          state = State::NoScheme;
          --pointer;
        }
        break;

      case State::Scheme:  // scheme state
        if (is_ascii_alphanumeric(c) || c == '+' || c == '-' || c == '.') {
          keep(ascii_lower(c));
        } else if (c == ':') {
          // The buffer holds only ASCII here, already lowercased as it was kept.
          set_scheme(encode_utf8(std::basic_string_view<Unit>(buffer)));
          buffer.clear();
          if (url.scheme_ == "file") {
            state = State::File;
          } else if (special && base && base->scheme_ == url.scheme_) {
            state = State::SpecialRelativeOrAuthority;
          } else if (special) {
            state = State::SpecialAuthoritySlashes;
          } else if (next_is(pointer, '/')) {
            state = State::PathOrAuthority;
            ++pointer;
          } else {
            // For example "mailto:x" keeps everything after the colon as one opaque path.
            url.opaque_path_ = true;
            state = State::OpaquePath;
          }
        } else {
          // Not a scheme after all: start over without one.
          buffer.clear();
          state = State::NoScheme;
          // Restarting at -1 makes the next iteration reread the input from its first character.
          pointer = -1;
        }
        break;

      case State::NoScheme:  // no scheme state
        if (!base) return fail("relative URL without a base");
        // Against a base with an opaque path only a fragment is allowed, such as "#top" against
        // "mailto:x".
        if (base->opaque_path_ && c != '#') return fail("relative URL against a base with an opaque path");
        if (base->opaque_path_) {
          set_scheme(base->scheme_);
          url.opaque_path_ = true;
          url.opaque_path_text_ = base->opaque_path_text_;
          url.query_ = base->query_;
          url.fragment_ = std::string();
          state = State::Fragment;
        } else {
          state = base->scheme_ != "file" ? State::Relative : State::File;
          --pointer;
        }
        break;

      case State::SpecialRelativeOrAuthority:  // special relative or authority state
        // "//" after a special scheme that matches the base starts a fresh authority; anything
        // else is relative to the base.
        if (c == '/' && next_is(pointer, '/')) {
          state = State::SpecialAuthorityIgnoreSlashes;
          ++pointer;
        } else {
          state = State::Relative;
          --pointer;
        }
        break;

      case State::PathOrAuthority:  // path or authority state
        if (c == '/') {
          state = State::Authority;
        } else {
          state = State::Path;
          --pointer;
        }
        break;

      case State::Relative:  // relative state
        // The scheme always comes from the base here; the authority is copied only when the input
        // does not start with a slash.
        set_scheme(base->scheme_);
        if (c == '/' || (special && c == '\\')) {
          state = State::RelativeSlash;
        } else {
          copy_authority(*base);
          if (continue_from_base(c)) {
            shorten_path();
            --pointer;
          }
        }
        break;

      case State::RelativeSlash:  // relative slash state
        // For special schemes "//x" or "\\x" starts a new authority; a single slash keeps the
        // base's authority and begins a new path.
        if (special && (c == '/' || c == '\\')) {
          state = State::SpecialAuthorityIgnoreSlashes;
        } else if (c == '/') {
          state = State::Authority;
        } else {
          copy_authority(*base);
          state = State::Path;
          --pointer;
        }
        break;

      // Consumes "//" when present and otherwise rereads the character; the next state then skips
      // any run of slashes or backslashes, so "http:/\\a" still finds host "a".
      case State::SpecialAuthoritySlashes:  // special authority slashes state
        state = State::SpecialAuthorityIgnoreSlashes;
        if (c == '/' && next_is(pointer, '/')) {
          ++pointer;
        } else {
          --pointer;
        }
        break;

      case State::SpecialAuthorityIgnoreSlashes:  // special authority ignore slashes state
        if (c != '/' && c != '\\') {
          state = State::Authority;
          --pointer;
        }
        break;

      case State::Authority:  // authority state
        if (c == '@') {
          // For "a@b@host", the first '@' gives username "a"; at the second, the buffer "b"
          // becomes "%40b" and the username becomes "a%40b", since '%' itself is not in the
          // userinfo set.
          if (at_sign_seen) buffer.insert(buffer.begin(), {Unit('%'), Unit('4'), Unit('0')});
          at_sign_seen = true;
          for (char32_t code_point : buffer) {
            // Only the first colon splits user from password; later colons are encoded into the
            // password.
            if (code_point == ':' && !password_token_seen) {
              password_token_seen = true;
              continue;
            }
            append_percent_encoded(password_token_seen ? url.password_ : url.username_, code_point,
                                   EncodeSet::Userinfo);
          }
          buffer.clear();
        } else if (ends_authority) {
          if (at_sign_seen && buffer.empty()) return fail("missing host after credentials");
          pointer -= static_cast<std::ptrdiff_t>(buffer.size()) + 1;
          buffer.clear();
          state = State::Host;
        } else {
          keep(c);
        }
        break;

      case State::Host:  // host state and hostname state
        // A colon outside brackets ends the host and starts the port; the colons of "[::1]" stay
        // in the host text.
        if (c == ':' && !inside_brackets) {
          if (buffer.empty()) return fail("missing host");
          // Hosts of non-special schemes are parsed as opaque; special schemes take the domain
          // route.
          auto host = web_address::parse_host(std::basic_string_view<Unit>(buffer), !special);
          if (!host) return std::unexpected(std::move(host.error()));
          set_host(std::move(*host));
          buffer.clear();
          state = State::Port;
        } else if (ends_authority) {
          --pointer;
          // Only special schemes reject an empty host here; a non-special scheme passes the empty
          // text on to parse_host.
          if (special && buffer.empty()) return fail("missing host");
          auto host = web_address::parse_host(std::basic_string_view<Unit>(buffer), !special);
          if (!host) return std::unexpected(std::move(host.error()));
          set_host(std::move(*host));
          buffer.clear();
          state = State::PathStart;
        } else {
          if (c == '[') inside_brackets = true;
          if (c == ']') inside_brackets = false;
          keep(c);
        }
        break;

      case State::Port:  // port state
        if (is_ascii_digit(c)) {
          keep(c);
        } else if (ends_authority) {
          if (!buffer.empty()) {
            // The limit is checked after each digit, so the value cannot wrap: "00080" gives 80,
            // while "65536" fails on its fifth digit.
            unsigned value = 0;
            for (char32_t digit : buffer) {
              value = value * 10 + static_cast<unsigned>(digit - '0');
              if (value > 65535) return fail("invalid port number");
            }
            const auto port = static_cast<std::uint16_t>(value);
            if (default_port(url.scheme_) == port) {
              url.port_.reset();
            } else {
              url.port_ = port;
            }
            buffer.clear();
          }
          state = State::PathStart;
          --pointer;
        } else {
          return fail("invalid port number");
        }
        break;

      case State::File:  // file state
        // The host is reset to empty on entry; later states may overwrite it from the base or from
        // the input.
        set_scheme("file");
        url.host_ = std::string();
        url.host_kind_ = HostKind::Empty;
        if (c == '/' || c == '\\') {
          state = State::FileSlash;
        } else if (base && base->scheme_ == "file") {
          url.host_ = base->host_;
          url.host_kind_ = base->host_kind_;
          if (continue_from_base(c)) {
            if (!starts_with_windows_drive_letter(rest_from(pointer))) {
              shorten_path();
            } else {
              url.path_.clear();
            }
            --pointer;
          }
        } else {
          state = State::Path;
          --pointer;
        }
        break;

      case State::FileSlash:  // file slash state
        if (c == '/' || c == '\\') {
          state = State::FileHost;
        } else {
          if (base && base->scheme_ == "file") {
            url.host_ = base->host_;
            url.host_kind_ = base->host_kind_;
            if (!starts_with_windows_drive_letter(rest_from(pointer)) && !base->path_.empty() &&
                is_normalized_windows_drive_letter(base->path_[0])) {
              url.path_.push_back(base->path_[0]);
            }
          }
          state = State::Path;
          --pointer;
        }
        break;

      case State::FileHost:  // file host state
        if (c == kEnd || c == '/' || c == '\\' || c == '?' || c == '#') {
          --pointer;
          if (is_windows_drive_letter(buffer)) {
            // A drive letter, not a host: it becomes the first path segment.
            path_buffer = encode_utf8(std::basic_string_view<Unit>(buffer));
            buffer.clear();
            state = State::Path;
          } else if (buffer.empty()) {
            url.host_ = std::string();
            url.host_kind_ = HostKind::Empty;
            state = State::PathStart;
          } else {
            auto host = web_address::parse_host(std::basic_string_view<Unit>(buffer), false);
            if (!host) return std::unexpected(std::move(host.error()));
            // The host "localhost" is stored as an empty host.
            if (host->serialized == "localhost") *host = ParsedHost{HostKind::Empty, ""};
            set_host(std::move(*host));
            buffer.clear();
            state = State::PathStart;
          }
        } else {
          keep(c);
        }
        break;

      case State::PathStart:  // path start state
        if (special) {
          state = State::Path;
          // Special schemes consume one leading slash or backslash here, since the Path state
          // treats either one as a separator.
          if (c != '/' && c != '\\') --pointer;
        } else if (c == '?') {
          url.query_ = std::string();
          state = State::Query;
        } else if (c == '#') {
          url.fragment_ = std::string();
          state = State::Fragment;
        } else if (c != kEnd) {
          state = State::Path;
          if (c != '/') --pointer;
        }
        break;

      case State::Path:  // path state
        if (c == kEnd || c == '/' || (special && c == '\\') || c == '?' || c == '#') {
          const bool slash = c == '/' || (special && c == '\\');
          // ".." removes the previous segment; when no separator follows, an empty segment is
          // pushed, so segments a,b followed by ".." at the end become a and "".
          if (is_double_dot_segment(path_buffer)) {
            shorten_path();
            if (!slash) url.path_.emplace_back();
          } else if (is_single_dot_segment(path_buffer)) {
            if (!slash) url.path_.emplace_back();
          } else {
            // Only the first segment of a file path is normalized, so "C|" becomes "C:".
            if (url.scheme_ == "file" && url.path_.empty() && is_windows_drive_letter(path_buffer)) {
              path_buffer[1] = ':';
            }
            url.path_.push_back(std::move(path_buffer));
          }
          path_buffer.clear();
          if (c == '?') {
            url.query_ = std::string();
            state = State::Query;
          } else if (c == '#') {
            url.fragment_ = std::string();
            state = State::Fragment;
          }
        } else {
          // '%' is not in the path set, so escapes that are already present pass through
          // unchanged.
          append_percent_encoded(path_buffer, c, EncodeSet::Path);
        }
        break;

      case State::OpaquePath:  // opaque path state
        if (c == '?' || c == '#') {
          // Spaces before a query or fragment would not survive re-parsing.
          const auto kept = url.opaque_path_text_.find_last_not_of(' ');
          url.opaque_path_text_.resize(kept == std::string::npos ? 0 : kept + 1);
        }
        if (c == '?') {
          url.query_ = std::string();
          state = State::Query;
        } else if (c == '#') {
          url.fragment_ = std::string();
          state = State::Fragment;
        } else if (c != kEnd) {
          // Only controls, DEL and non-ASCII characters are encoded here; spaces and all other
          // ASCII stay as they are.
          append_percent_encoded(url.opaque_path_text_, c, EncodeSet::C0Control);
        }
        break;

      case State::Query:  // query state
        if (c == '#') {
          url.fragment_ = std::string();
          state = State::Fragment;
        } else if (c != kEnd) {
          // Special schemes also encode the apostrophe in queries.
          append_percent_encoded(*url.query_, c, special ? EncodeSet::SpecialQuery : EncodeSet::Query);
        }
        break;

      case State::Fragment:  // fragment state
        if (c != kEnd) append_percent_encoded(*url.fragment_, c, EncodeSet::Fragment);
        break;
    }
    // This runs after the state has acted on kEnd; a state that stepped back gets kEnd once more.
    if (pointer >= length) break;
  }
  // href is built from the finished components, so it reflects every normalization made above.
  url.href_ = serialize(url);
  return url;
}

// Whether a host is present, not which scheme is used, decides if "//" is written; credentials
// appear only when one of them is non-empty, and the ':' only with a password.
std::string WebAddressParser::serialize(const WebAddress& url) {
  std::string out = url.scheme_;
  out += ':';
  if (url.host_) {
    out += "//";
    if (!url.username_.empty() || !url.password_.empty()) {
      out += url.username_;
      if (!url.password_.empty()) {
        out += ':';
        out += url.password_;
      }
      out += '@';
    }
    out += *url.host_;
    if (url.port_) {
      out += ':';
      out += std::to_string(*url.port_);
    }
  }
  // Keeps "//" at the start of a path from reading as an authority.
  if (!url.host_ && !url.opaque_path_ && url.path_.size() > 1 && url.path_[0].empty()) out += "/.";
  out += url.pathname();
  // A present but empty query or fragment still writes its '?' or '#'.
  if (url.query_) {
    out += '?';
    out += *url.query_;
  }
  if (url.fragment_) {
    out += '#';
    out += *url.fragment_;
  }
  return out;
}

}  // namespace velmora::base
