// Parsing is total: seeded random and mutated inputs never crash or hang,
// and whatever parses re-parses to the same href.

#include <gtest/gtest.h>

#include <random>

#include "velmora/base/web_address.hpp"
#include "wpt_url_table.hpp"

namespace velmora::base {
namespace {

// Produces test inputs by taking a random seed string and applying zero to three random edits. All
// randomness comes from one mt19937_64 with a fixed seed, so every run yields the same sequence of
// inputs and any failure can be reproduced.
class InputMutator {
 public:
  explicit InputMutator(std::vector<std::string> seeds) : seeds_(std::move(seeds)) {}

  std::string next() {
    std::string text = pick_seed();
    // random_() % 4 gives 0 to 3 rounds, so some inputs are seeds left unchanged.
    const int rounds = static_cast<int>(random_() % 4);
    for (int i = 0; i < rounds; ++i) mutate(text);
    return text;
  }

 private:
  // Requires seeds_ to be non-empty, or the modulo divides by zero; table_inputs makes sure of
  // this with its fallback seeds.
  const std::string& pick_seed() { return seeds_[random_() % seeds_.size()]; }

  // Returns a value from 0 through text.size() inclusive, so an edit can land at the very end, and
  // an empty text gives 0.
  std::size_t position(const std::string& text) { return random_() % (text.size() + 1); }

  char interesting_byte() {
    static constexpr char kBytes[] = {'/', '\\', ':',  '@',    '.',    '%',    '?',    '#',    '[',    ']',   '0',
                                      'x', ' ',  '\t', '\x00', '\x7F', '\x80', '\xC3', '\xE2', '\xF0', '\xFF'};
    // Half the time it returns a byte from the list, the other half any of the 256 values. sizeof
    // kBytes equals the element count because the elements are char.
    return random_() % 2 ? kBytes[random_() % sizeof kBytes] : static_cast<char>(random_() % 256);
  }

  void mutate(std::string& text) {
    switch (random_() % 6) {
      case 0:  // truncate
        text.resize(position(text));
        break;
      case 1:  // insert a byte
        text.insert(position(text), 1, interesting_byte());
        break;
      case 2:  // replace a byte
        // A replacement needs an existing byte, so an empty text is left alone.
        if (!text.empty()) text[random_() % text.size()] = interesting_byte();
        break;
      case 3: {  // splice in part of another seed
        const std::string& other = pick_seed();
        const std::size_t from = position(other);
        // substr shortens the length to what is left, so a start near the end copies fewer than
        // the drawn 0 to 23 bytes, and a start equal to other.size() splices in nothing.
        text.insert(position(text), other.substr(from, random_() % 24));
        break;
      }
      case 4: {  // repeat a stretch
        const std::size_t from = position(text);
        const std::string stretch = text.substr(from, random_() % 8);
        // Inserts the stretch 0 to 4 more times at its own start; an empty stretch leaves the text
        // unchanged.
        for (int i = static_cast<int>(random_() % 5); i > 0; --i) text.insert(from, stretch);
        break;
      }
      default:  // random bytes
        // Replaces the text with 0 to 31 fresh bytes, each picked by interesting_byte.
        text.assign(random_() % 32, '\0');
        for (char& c : text) c = interesting_byte();
        break;
    }
  }

  std::vector<std::string> seeds_;
  std::mt19937_64 random_{0x5eed'0f'ad'd7e55ULL};
};

// Every table entry gives its input as a seed, and its base too when that is a string. If the
// table cannot be read or yields nothing, three built-in addresses keep the seed list non-empty.
std::vector<std::string> table_inputs() {
  std::vector<std::string> seeds;
  if (auto table = testing::load_wpt_url_table()) {
    for (const auto& entry : *table) {
      seeds.push_back(entry.at("input").get<std::string>());
      if (entry.contains("base") && entry.at("base").is_string()) seeds.push_back(entry.at("base").get<std::string>());
    }
  }
  if (seeds.empty()) seeds = {"http://localhost:5173/", "https://user:pw@[::1]:8080/a/../b?q#f", "file:///C|/x"};
  return seeds;
}

TEST(WebAddressTotality, MutatedInputsParseOrFailAndHrefIsStable) {
  InputMutator mutator(table_inputs());
  const auto base = WebAddress::parse("https://user:pw@example.org:81/dir/page?q#f");
  ASSERT_TRUE(base);
  const auto file_base = WebAddress::parse("file:///C:/dir/page");
  ASSERT_TRUE(file_base);

  constexpr int kInputs = 100'000;
  int parsed_count = 0;
  int unstable = 0;
  std::string report;
  for (int i = 0; i < kInputs; ++i) {
    const std::string input = mutator.next();
    // Rotates through no base, an https base with credentials, port, query and fragment, and a
    // file base, so relative inputs are resolved against each kind.
    const WebAddress* with = i % 3 == 0 ? nullptr : (i % 3 == 1 ? &*base : &*file_base);
    const auto parsed = WebAddress::parse(input, with);
    if (!parsed) continue;
    ++parsed_count;
    // The re-parse has no base, so any href from a successful parse must be absolute and must read
    // back to the same text.
    const auto again = WebAddress::parse(parsed->href());
    if (!again || again->href() != parsed->href()) {
      // Every unstable input is counted, but only the first 20 are written into the report, which
      // keeps the failure message short.
      if (++unstable <= 20) {
        report += "input " + ::testing::PrintToString(input) + " gave " + ::testing::PrintToString(parsed->href()) +
                  ", which re-parses to " +
                  (again ? ::testing::PrintToString(again->href()) : "failure: " + again.error().describe()) + "\n";
      }
    }
  }
  EXPECT_EQ(unstable, 0) << report;
  EXPECT_GT(parsed_count, kInputs / 10);  // the mutations must not all be rejected outright
}

}  // namespace
}  // namespace velmora::base
