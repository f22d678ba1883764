// Every entry of the shared URL conformance table must parse (or fail) as
// the table says.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "velmora/base/web_address.hpp"
#include "wpt_url_table.hpp"

namespace velmora::base {
namespace {

using nlohmann::json;

// Parses the entry's input, against its base only when the base is a string; a null or absent base
// means parsing with no base.
std::expected<WebAddress, WebAddressError> parse_entry(const json& entry) {
  const std::string input = entry.at("input").get<std::string>();
  if (entry.contains("base") && entry.at("base").is_string()) {
    return WebAddress::parse(input, entry.at("base").get<std::string>());
  }
  return WebAddress::parse(input);
}

// The mismatches of one entry, one line each; empty when it passes.
std::vector<std::string> check_entry(const json& entry) {
  std::vector<std::string> problems;
  const auto parsed = parse_entry(entry);
  // value returns false when "failure" is absent, so only entries marked true expect a failure.
  // For those, a successful parse is the only problem, and no fields are compared.
  if (entry.value("failure", false)) {
    if (parsed) problems.push_back(fmt::format("parsed as {:?}, expected failure", parsed->href()));
    return problems;
  }
  if (!parsed) {
    problems.push_back(
        fmt::format("failed ({}), expected {:?}", parsed.error().describe(), entry.at("href").get<std::string>()));
    return problems;
  }
  // Pairs each table field name with the accessor that produces it. "host" maps to host_and_port
  // and "port" to port_text, because the table stores both as text.
  const std::pair<const char*, std::string> actual[] = {
      {"href", parsed->href()},         {"protocol", parsed->protocol()},         {"username", parsed->username()},
      {"password", parsed->password()}, {"host", parsed->host_and_port()},        {"hostname", parsed->hostname()},
      {"port", parsed->port_text()},    {"pathname", parsed->pathname()},         {"search", parsed->search()},
      {"hash", parsed->hash()},         {"origin", parsed->origin().serialize()},
  };
  for (const auto& [name, value] : actual) {
    // Entries may leave fields out; only the fields present are compared, each read as a string.
    if (!entry.contains(name)) continue;
    const std::string expected = entry.at(name).get<std::string>();
    if (value != expected) problems.push_back(fmt::format("{}: {:?}, expected {:?}", name, value, expected));
  }
  return problems;
}

TEST(WptUrlTable, EveryEntryMatches) {
  const auto table = testing::load_wpt_url_table();
  ASSERT_TRUE(table) << "cannot read the URL table at " << VELMORA_WPT_URL_TABLE;
  ASSERT_FALSE(table->empty());

  std::size_t passed = 0;
  std::string report;
  for (const json& entry : *table) {
    const auto problems = check_entry(entry);
    if (problems.empty()) {
      ++passed;
      continue;
    }
    // The base is dumped as JSON, so a missing base prints null and a string base prints quoted.
    report += fmt::format("input {:?} base {}\n", entry.at("input").get<std::string>(),
                          entry.contains("base") ? entry.at("base").dump() : "null");
    for (const auto& problem : problems) report += "    " + problem + "\n";
  }
  // The totals go to standard output, so they show even when the test passes.
  std::cout << fmt::format("WPT URL table: {} entries run, {} passed\n", table->size(), passed);
  EXPECT_EQ(passed, table->size()) << report;
}

}  // namespace
}  // namespace velmora::base
