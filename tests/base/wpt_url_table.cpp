/*
 * Reads the JSON array at the path VELMORA_WPT_URL_TABLE names and keeps only its object entries.
 */
#include "wpt_url_table.hpp"

#include <fstream>

namespace velmora::testing {

std::optional<std::vector<nlohmann::json>> load_wpt_url_table() {
  std::ifstream file(VELMORA_WPT_URL_TABLE);
  if (!file) return std::nullopt;
  // With exceptions turned off, bad JSON gives a discarded value, which the is_array check turns
  // away.
  const nlohmann::json table = nlohmann::json::parse(file, nullptr, false);
  if (!table.is_array()) return std::nullopt;
  std::vector<nlohmann::json> entries;
  for (const auto& item : table) {
    if (item.is_object()) entries.push_back(item);
  }
  return entries;
}

}  // namespace velmora::testing
