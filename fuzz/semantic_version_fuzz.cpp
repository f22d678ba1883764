// Semantic-version parser: accepted text is given back exactly, and that
// text parses to an equal version.

#include "support/fuzz_property.hpp"
#include "velmora/base/semantic_version.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using velmora::base::SemanticVersion;
  using velmora::fuzz::require;
  const std::string_view text = velmora::fuzz::as_text(data, size);
  const auto version = SemanticVersion::parse(text);
  if (!version) return 0;
  const std::string written = version->to_string();
  require(written == text, "accepted text is written back exactly");
  const auto again = SemanticVersion::parse(written);
  require(again.has_value() && *again == *version, "the written text parses to an equal version");
  return 0;
}
