#pragma once
// Random JSON values of every kind, nested a few levels, with strings that
// are now and then not UTF-8: input for the checks that a faster reader or
// writer of JSON matches nlohmann's own.

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velmora::shell::bridge {

class GeneratedJson {
 public:
  nlohmann::json value(int depth = 0) {
    switch (pick(depth < 4 ? 9 : 7)) {
      case 0: return nullptr;
      case 1: return pick(2) == 0;
      case 2: return static_cast<std::int64_t>(random_());
      case 3: return random_();
      case 4: return std::bit_cast<double>(random_());  // NaN and infinities among them
      case 5: return std::uniform_real_distribution<double>(-1e6, 1e6)(random_);
      case 6: return text();
      case 7: {
        nlohmann::json array = nlohmann::json::array();
        for (int n = pick(5); n > 0; --n) array.push_back(value(depth + 1));
        return array;
      }
      default: {
        nlohmann::json object = nlohmann::json::object();
        for (int n = pick(5); n > 0; --n) object[text()] = value(depth + 1);
        return object;
      }
    }
  }

 private:
  int pick(int choices) { return std::uniform_int_distribution<int>(0, choices - 1)(random_); }

  // Mostly ASCII and valid UTF-8, now and then any byte at all.
  std::string text() {
    static constexpr std::string_view pieces[] = {"a",
                                                  "Z",
                                                  " ",
                                                  "\"",
                                                  "\\",
                                                  "/",
                                                  "\n",
                                                  "\x01",
                                                  "\x7f",
                                                  "\xC3\xA9",
                                                  "\xE2\x82\xAC",
                                                  "\xF0\x9F\x98\x80",
                                                  "0123456789abcdef"};
    std::string text;
    for (int n = pick(24); n > 0; --n) {
      if (pick(40) == 0) {
        text += static_cast<char>(pick(256));
      } else {
        text += pieces[static_cast<std::size_t>(pick(static_cast<int>(std::size(pieces))))];
      }
    }
    return text;
  }

  std::mt19937_64 random_{20240613};
};

}  // namespace velmora::shell::bridge
