/*
 * Parses and serializes the host part of a web address. Both parse_host overloads go through one
 * template. Bracketed text goes to the IPv6 parser and comes back in compressed form. Opaque hosts
 * are checked for forbidden code points and percent-encoded. Other hosts are percent-decoded,
 * converted by domain_to_ascii and checked for forbidden domain code points; when their last label
 * looks numeric, they are parsed and reserialized as IPv4.
 */
#include "web_address_host.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "web_address_idna.hpp"
#include "web_address_text.hpp"

namespace velmora::base::web_address {
namespace {

std::unexpected<WebAddressError> fail(std::string message) {
  return std::unexpected(WebAddressError{std::move(message)});
}

bool is_forbidden_host_code_point(char32_t c) {
  switch (c) {
    case 0x00:
    case 0x09:
    case 0x0A:
    case 0x0D:
    case ' ':
    case '#':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|': return true;
    default: return false;
  }
}

bool is_forbidden_domain_code_point(char32_t c) {
  return is_forbidden_host_code_point(c) || c <= 0x1F || c == '%' || c == 0x7F;
}

// ---- IPv6 ----

template <class Unit>
std::optional<std::array<std::uint16_t, 8>> parse_ipv6(std::basic_string_view<Unit> input) {
  std::array<std::uint16_t, 8> address{};
  std::size_t field = 0;
  std::optional<std::size_t> compress;
  std::size_t p = 0;
  const std::size_t n = input.size();
  // at returns the kEnd sentinel past the end, so lookahead such as at(p + 1) needs no bounds
  // check.
  auto at = [&](std::size_t i) -> char32_t { return i < n ? static_cast<char32_t>(input[i]) : char32_t{0xFFFFFFFF}; };
  constexpr char32_t kEnd = 0xFFFFFFFF;

  // An address may begin only with "::", so ":1::2" is rejected here.
  if (at(p) == ':') {
    if (at(p + 1) != ':') return std::nullopt;
    p += 2;
    ++field;
    compress = field;
  }
  while (at(p) != kEnd) {
    if (field == 8) return std::nullopt;
    if (at(p) == ':') {
      // Only one "::" may appear, so "1::2::3" fails here.
      if (compress) return std::nullopt;
      ++p;
      ++field;
      compress = field;
      continue;
    }
    unsigned value = 0;
    std::size_t length = 0;
    // At most four hex digits form a piece. In "12345" the '5' is left over and fails the
    // ':'-or-end check below.
    while (length < 4 && is_ascii_hex_digit(at(p))) {
      value = value * 16 + static_cast<unsigned>(hex_value(at(p)));
      ++p;
      ++length;
    }
    // A '.' after the digits starts an embedded IPv4 tail. p steps back to re-read those digits as
    // decimal, and at most six pieces may come before the tail so that its two pieces fit.
    if (at(p) == '.') {
      if (length == 0) return std::nullopt;
      p -= length;
      if (field > 6) return std::nullopt;
      int numbers_seen = 0;
      while (at(p) != kEnd) {
        std::optional<unsigned> ipv4_byte;
        if (numbers_seen > 0) {
          if (at(p) == '.' && numbers_seen < 4) {
            ++p;
          } else {
            return std::nullopt;
          }
        }
        if (!is_ascii_digit(at(p))) return std::nullopt;
        while (is_ascii_digit(at(p))) {
          const unsigned number = at(p) - '0';
          if (!ipv4_byte) {
            ipv4_byte = number;
          } else if (*ipv4_byte == 0) {
            return std::nullopt;
          } else {
            *ipv4_byte = *ipv4_byte * 10 + number;
          }
          if (*ipv4_byte > 255) return std::nullopt;
          ++p;
        }
        // Two dotted numbers fill one 16-bit piece, so 192.168 gives 0xc0a8.
        address[field] = static_cast<std::uint16_t>(address[field] * 0x100 + *ipv4_byte);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++field;
      }
      if (numbers_seen != 4) return std::nullopt;
      break;
    }
    if (at(p) == ':') {
      ++p;
      // A trailing ':' after a piece, as in "1:2:", is invalid.
      if (at(p) == kEnd) return std::nullopt;
    } else if (at(p) != kEnd) {
      return std::nullopt;
    }
    address[field] = static_cast<std::uint16_t>(value);
    ++field;
  }
  // The pieces after "::" are moved to the end of the array, last first, and zeros remain in the
  // gap, so "1::2" ends as 1,0,0,0,0,0,0,2. Without "::", exactly eight pieces are needed.
  if (compress) {
    std::size_t swaps = field - *compress;
    field = 7;
    while (field != 0 && swaps > 0) {
      std::swap(address[field], address[*compress + swaps - 1]);
      --field;
      --swaps;
    }
  } else if (field != 8) {
    return std::nullopt;
  }
  return address;
}

std::string serialize_ipv6(const std::array<std::uint16_t, 8>& address) {
  // The first longest run of two or more zero fields is written as "::".
  std::optional<std::size_t> compress;
  // Starting at 1 means a lone zero piece is never compressed, and the strict '>' keeps the first
  // of equally long runs. So 1:0:0:2:0:0:3:4 compresses the run at index 1.
  std::size_t best_length = 1;
  for (std::size_t i = 0; i < 8;) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < 8 && address[j] == 0) ++j;
    if (j - i > best_length) {
      best_length = j - i;
      compress = i;
    }
    i = j;
  }
  std::string out = "[";
  bool ignore_zero = false;
  for (std::size_t i = 0; i < 8; ++i) {
    if (ignore_zero && address[i] == 0) continue;
    ignore_zero = false;
    // At index 0 both colons are written here. Elsewhere the previous piece already wrote one, so
    // a single ':' completes "::".
    if (compress == i) {
      out += i == 0 ? "::" : ":";
      ignore_zero = true;
      continue;
    }
    out += fmt::format("{:x}", address[i]);
    if (i != 7) out += ':';
  }
  out += ']';
  return out;
}

// ---- IPv4 ----

// A number in decimal, octal ("0" prefix) or hex ("0x" prefix), saturating
// far above any valid value so long digit runs cannot overflow.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view text) {
  // An empty part is not a number. A bare "0" reads as decimal zero, and "0x" alone as hex zero.
  if (text.empty()) return std::nullopt;
  unsigned radix = 10;
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    radix = 16;
  } else if (text.size() >= 2 && text[0] == '0') {
    text.remove_prefix(1);
    radix = 8;
  }
  constexpr std::uint64_t kCeiling = std::uint64_t{1} << 40;
  std::uint64_t value = 0;
  for (char ch : text) {
    const int digit = hex_value(static_cast<unsigned char>(ch));
    // A digit not below the radix, such as '8' in octal "08", makes the part not a number.
    if (digit < 0 || static_cast<unsigned>(digit) >= radix) return std::nullopt;
    value = value * radix + static_cast<unsigned>(digit);
    // Saturating at 2^40 keeps an over-long run above every limit parse_ipv4 checks, and it cannot
    // overflow.
    if (value > kCeiling) value = kCeiling;
  }
  return value;
}

std::vector<std::string_view> split_on_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, dot - start));
    start = dot + 1;
  }
}

bool ends_in_a_number(std::string_view domain) {
  auto parts = split_on_dots(domain);
  // One trailing empty label is dropped, so "1.2.3.4." still counts as ending in a number.
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  const std::string_view last = parts.back();
  // A last label that is all decimal digits, or a valid octal or hex number such as "0x1f", sends
  // the host to the IPv4 parser, which may still reject it.
  if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos) return true;
  return parse_ipv4_number(last).has_value();
}

std::optional<std::uint32_t> parse_ipv4(std::string_view domain) {
  auto parts = split_on_dots(domain);
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return std::nullopt;
  std::vector<std::uint64_t> numbers;
  for (std::string_view part : parts) {
    auto number = parse_ipv4_number(part);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return std::nullopt;
  }
  // The last number may fill the bytes the earlier ones leave. With four parts it must be below
  // 256, and with two parts below 2^24, so "1.16777216" fails.
  const std::uint64_t limit = std::uint64_t{1} << (8 * (5 - numbers.size()));
  if (numbers.back() >= limit) return std::nullopt;
  std::uint64_t address = numbers.back();
  // Earlier numbers fill the high bytes in order, so "127.1" gives 127<<24 | 1, which serializes
  // as 127.0.0.1.
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  return static_cast<std::uint32_t>(address);
}

std::string serialize_ipv4(std::uint32_t address) {
  return fmt::format("{}.{}.{}.{}", address >> 24, (address >> 16) & 0xFF, (address >> 8) & 0xFF, address & 0xFF);
}

// The text of a domain before its IDNA conversion: percent-decoded, and
// invalid UTF-8 in it made into replacement characters.
std::string domain_text(std::u32string_view input) {
  // Percent escapes are decoded on the UTF-8 form, so "%C3%A9" and a literal é give the same text.
  return encode_utf8(decode_utf8(percent_decode(encode_utf8(input))));
}
std::string domain_text(std::string_view ascii) {
  std::string decoded = percent_decode(ascii);
  if (is_ascii(decoded)) return decoded;
  return encode_utf8(decode_utf8(decoded));
}

template <class Unit>
std::expected<ParsedHost, WebAddressError> parse_any_host(std::basic_string_view<Unit> input, bool is_opaque) {
  if (!input.empty() && input.front() == '[') {
    // The brackets are stripped before the IPv6 parser, so "[::1]" parses "::1". A missing ']' is
    // invalid.
    if (input.back() != ']' || input.size() < 2) return fail("invalid IPv6 address");
    auto address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) return fail("invalid IPv6 address");
    return ParsedHost{HostKind::Ipv6, serialize_ipv6(*address)};
  }
  if (is_opaque) {
    std::string out;
    for (char32_t c : input) {
      if (is_forbidden_host_code_point(c)) return fail("forbidden code point in host");
      append_percent_encoded(out, c, EncodeSet::C0Control);
    }
    // An empty opaque host is not an error; it gives HostKind::Empty.
    return ParsedHost{out.empty() ? HostKind::Empty : HostKind::Opaque, std::move(out)};
  }
  if (input.empty()) return fail("missing host");
  const std::string domain = domain_text(input);
  auto ascii = domain_to_ascii(domain);
  if (!ascii || ascii->empty()) return fail("invalid domain name");
  for (unsigned char c : *ascii) {
    if (is_forbidden_domain_code_point(c)) return fail("forbidden code point in domain name");
  }
  if (ends_in_a_number(*ascii)) {
    auto address = parse_ipv4(*ascii);
    if (!address) return fail("invalid IPv4 address");
    return ParsedHost{HostKind::Ipv4, serialize_ipv4(*address)};
  }
  return ParsedHost{HostKind::Domain, std::move(*ascii)};
}

}  // namespace

std::expected<ParsedHost, WebAddressError> parse_host(std::u32string_view input, bool is_opaque) {
  return parse_any_host(input, is_opaque);
}

std::expected<ParsedHost, WebAddressError> parse_host(std::string_view ascii, bool is_opaque) {
  return parse_any_host(ascii, is_opaque);
}

}  // namespace velmora::base::web_address
