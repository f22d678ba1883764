#pragma once
// The shared URL conformance table, read for the table test and as seed
// inputs for the totality test.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace velmora::testing {

// The table's objects (comment strings dropped), or nothing when the file
// cannot be read or is not a JSON array.
std::optional<std::vector<nlohmann::json>> load_wpt_url_table();

}  // namespace velmora::testing
