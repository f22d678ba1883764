// Window-definition reader: a definition read from text has a valid label;
// reading the parsed value gives the same definition (the text form only
// adds the check for repeated keys); and each option of an accepted object
// reads the same on its own, every other option left at its default.

#include <nlohmann/json.hpp>

#include "support/fuzz_property.hpp"
#include "velmora/definition/window_label.hpp"
#include "velmora/definition/window_options.hpp"
#include "velmora/definition/window_reader.hpp"

namespace {

using namespace velmora::definition;
using velmora::fuzz::require;

const WindowOption& option_named(std::string_view name) {
  for (const WindowOption& option : window_options())
    if (option.answers_to(name)) return option;
  require(false, "an accepted key names an option");
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = velmora::fuzz::as_text(data, size);
  const auto read = read_window_definition(text);
  if (!read) return 0;
  require(is_valid_window_label(read->label), "a read definition has a valid label");
  const auto value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  require(!value.is_discarded(), "text the reader accepts is JSON");
  const auto from_value = read_window_definition_from_value(value);
  require(from_value.has_value() && *from_value == *read, "the parsed value reads to the same definition");
  if (!value.is_object()) return 0;
  for (const auto& [key, option_value] : value.items()) {
    const auto alone = read_window_definition_from_value(nlohmann::json::object({{key, option_value}}));
    require(alone.has_value() && option_named(key).same(*alone, *read), "an option reads the same on its own");
  }
  return 0;
}
