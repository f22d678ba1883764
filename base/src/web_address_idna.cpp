#include "web_address_idna.hpp"

#include <unicode/uidna.h>

#include <cstdint>

namespace velmora::base::web_address {
namespace {

// The non-strict form runs without hyphen checks and without DNS length
// limits; ICU reports those findings all the same, so they are dropped.
constexpr std::uint32_t ignored_errors = UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN |
                                         UIDNA_ERROR_HYPHEN_3_4 | UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                         UIDNA_ERROR_DOMAIN_NAME_TOO_LONG;

// Opened once and never closed: the converter is immutable and may be used
// from any thread, and no exit handler must free it under a running thread.
const UIDNA* converter() {
  static const UIDNA* const opened = [] {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* idna = uidna_openUTS46(
        UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE,
        &status);
    return U_SUCCESS(status) ? idna : nullptr;
  }();
  return opened;
}

// ASCII text none of whose labels starts with "xn--" (in any case): for it
// the conversion is exactly ASCII lower-casing.
bool is_plain_ascii(std::string_view domain) {
  std::size_t label_start = 0;
  for (std::size_t i = 0; i < domain.size(); ++i) {
    const char c = domain[i];
    if (static_cast<unsigned char>(c) >= 0x80) return false;
    if (c == '.') {
      label_start = i + 1;
    } else if (i == label_start + 3 && c == '-' && domain[i - 1] == '-' && (domain[i - 2] | 0x20) == 'n' &&
               (domain[i - 3] | 0x20) == 'x') {
      return false;
    }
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

}  // namespace

std::optional<std::string> domain_to_ascii(std::string_view domain) {
  if (is_plain_ascii(domain)) return ascii_lowercase(domain);

  const UIDNA* idna = converter();
  if (idna == nullptr || domain.size() > INT32_MAX / 4) return std::nullopt;
  // Room for the usual growth into A-labels; a longer result takes one retry.
  std::string out(2 * domain.size() + 16, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const int32_t length = uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<int32_t>(domain.size()), out.data(),
                                                  static_cast<int32_t>(out.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && attempt == 0) {
      out.resize(static_cast<std::size_t>(length));
      continue;
    }
    if (U_FAILURE(status) || (info.errors & ~ignored_errors) != 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
  }
  return std::nullopt;
}

}  // namespace velmora::base::web_address
