#include "web_address_idna.hpp"

#include <memory>
#include <vector>

#include <idn2.h>

#include "web_address_text.hpp"

namespace velmora::web_address {
namespace {

bool is_ascii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

std::string ascii_lowercase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::optional<std::string> library_to_ascii(std::string_view label, int mode, int* rc_out = nullptr) {
  char* raw = nullptr;
  const std::string input(label);
  const int rc = idn2_to_ascii_8z(input.c_str(), &raw, mode | IDN2_NFC_INPUT);
  std::unique_ptr<char, decltype(&idn2_free)> output(raw, &idn2_free);
  if (rc_out) *rc_out = rc;
  if (rc != IDN2_OK || !output) return std::nullopt;
  return ascii_lowercase(output.get());
}

std::optional<std::string> library_to_unicode(std::string_view label) {
  char* raw = nullptr;
  const std::string input(label);
  const int rc = idn2_to_unicode_8z8z(input.c_str(), &raw, 0);
  std::unique_ptr<char, decltype(&idn2_free)> output(raw, &idn2_free);
  if (rc != IDN2_OK || !output) return std::nullopt;
  return std::string(output.get());
}

// Characters that transitional processing maps differently: sharp s, final
// sigma and the two joiners.
bool has_deviation_character(std::string_view label) {
  for (char32_t c : decode_utf8(label)) {
    if (c == 0x00DF || c == 0x03C2 || c == 0x200C || c == 0x200D) return true;
  }
  return false;
}

// The blocks of the right-to-left scripts, where every R, AL and AN character lives.
bool has_right_to_left_block_character(std::string_view label) {
  for (char32_t c : decode_utf8(label)) {
    if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
        (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF)) {
      return true;
    }
  }
  return false;
}

// One non-ASCII label. libidn2's non-transitional mode also applies IDNA2008's
// disallowed property and so rejects symbols UTS 46 keeps valid ("☃"). Its
// transitional mode does not, and differs otherwise only on deviation
// characters and in skipping the bidi rule, so it decides exactly those
// rejections when neither can matter.
std::optional<std::string> unicode_label_to_ascii(std::string_view label, bool bidi_domain) {
  int rc = IDN2_OK;
  if (auto converted = library_to_ascii(label, IDN2_NONTRANSITIONAL, &rc)) return converted;
  if (rc != IDN2_DISALLOWED || bidi_domain || has_deviation_character(label)) return std::nullopt;
  return library_to_ascii(label, IDN2_TRANSITIONAL);
}

// Length of the label separator at `at` ("." or an ideographic / full-width
// full stop, which UTS 46 maps to "."), or 0.
std::size_t separator_length(std::string_view text, std::size_t at) {
  if (text[at] == '.') return 1;
  const std::string_view rest = text.substr(at);
  for (std::string_view stop : {"\xE3\x80\x82", "\xEF\xBC\x8E", "\xEF\xBD\xA1"}) {
    if (rest.starts_with(stop)) return stop.size();
  }
  return 0;
}

std::vector<std::string_view> split_labels(std::string_view domain) {
  std::vector<std::string_view> labels;
  std::size_t start = 0;
  for (std::size_t at = 0; at < domain.size(); ++at) {
    const std::size_t separator = separator_length(domain, at);
    if (separator == 0) continue;
    labels.push_back(domain.substr(start, at - start));
    at += separator - 1;
    start = at + 1;
  }
  labels.push_back(domain.substr(start));
  return labels;
}

}  // namespace

std::optional<std::string> domain_to_ascii(std::string_view domain) {
  if (domain.find('\0') != std::string_view::npos) return std::nullopt;

  // Label by label: ASCII labels skip the library, whose hyphen checks and DNS
  // length limits the non-strict form does not have. A-labels are decoded and
  // must convert back to themselves.
  struct Label {
    std::string ascii;    // lower-cased ASCII label, or the A-label given
    std::string unicode;  // label text for the library; empty for plain ASCII
  };
  std::vector<Label> labels;
  bool bidi_domain = false;
  for (std::string_view text : split_labels(domain)) {
    Label label;
    if (is_ascii(text)) {
      label.ascii = ascii_lowercase(text);
      if (label.ascii.starts_with("xn--")) {
        auto decoded = library_to_unicode(label.ascii);
        if (!decoded || decoded->empty() || is_ascii(*decoded)) return std::nullopt;
        label.unicode = std::move(*decoded);
      }
    } else {
      label.unicode = std::string(text);
    }
    bidi_domain = bidi_domain || has_right_to_left_block_character(label.unicode);
    labels.push_back(std::move(label));
  }

  std::string result;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const Label& label = labels[i];
    if (i > 0) result += '.';
    if (label.unicode.empty()) {
      result += label.ascii;
      continue;
    }
    auto converted = unicode_label_to_ascii(label.unicode, bidi_domain);
    if (!converted) return std::nullopt;
    if (!label.ascii.empty() && *converted != label.ascii) return std::nullopt;
    result += *converted;
  }
  return result;
}

}  // namespace velmora::web_address
