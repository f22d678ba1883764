// International domains as a special address's host: non-transitional
// mapping, the bidi and joiner rules, A-labels validated, and no hyphen,
// STD3 or DNS length rules.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "velmora/base/web_address.hpp"

namespace velmora::base {
namespace {

struct DomainCase {
  const char* domain;
  std::optional<std::string> host;  // nothing: the address does not parse
};

TEST(DomainToAscii, FollowsTheNonStrictRules) {
  const std::optional<std::string> fails;
  const DomainCase cases[] = {
      // hyphens anywhere, and labels of any length
      {"a\u2020--", "xn--a---kp0a"},
      {"-\u2020", "xn----xhn"},
      {"\u2020-", "xn----whn"},
      {"ab--\u2020", "xn--ab---yb7a"},
      {"x01234567890123456789012345678901234567890123456789012345678901\u2020",
       "xn--x01234567890123456789012345678901234567890123456789012345678901-6963b"},
      // the bidi rule holds for every label once one label is right-to-left
      {"a.\u064A", "a.xn--mhb"},
      {"\u064A.a", "xn--mhb.a"},
      {"\u05D0\u0661", "xn--4db40a"},
      {"\u0661\u05D0", fails},
      {"1.\u064A", fails},
      {"1a.\u064A", fails},
      {"\u064A.1", fails},
      {"xn--mhb.1", fails},
      // joiners only in their contexts: after a virama, or between joining letters
      {"\u200C", fails},
      {"\u200D", fails},
      {"a\u200Cb", fails},
      {"a\u200Db", fails},
      {"\u0915\u094D\u200C\u0937", "xn--11b2ezcs70k"},
      {"\u0915\u094D\u200D\u0937", "xn--11b2ezcw70k"},
      {"\u0628\u200C\u0628", "xn--ngba799q"},
      // disallowed and ignored code points
      {"\uFFFD", fails},
      {"a\uFFFDb", fails},
      {"a\u00ADb", "ab"},
      {"\u00AD", fails},
      // symbols STD3 would refuse, composed or not
      {"\u2260", "xn--1ch"},
      {"\u226E", "xn--gdh"},
      {"\u226F", "xn--hdh"},
      {"<\u0338", "xn--gdh"},
      // A-labels are decoded and checked, in any case
      {"xn--mhb", "xn--mhb"},
      {"XN--MHB", "xn--mhb"},
      {"xn--a", fails},
      {"XN--A", fails},
      {"xn--te\u0161la", fails},
      {"xn--", fails},
      // deviation characters stay themselves; full stops of other scripts separate
      {"\u00DF", "xn--zca"},
      {"\u03C2", "xn--3xa"},
      {"a\u3002B\u00FCcher", "a.xn--bcher-kva"},
      {"EXAMPLE.com", "example.com"},
  };
  for (const DomainCase& c : cases) {
    const std::string input = std::string("http://") + c.domain + "/";
    auto parsed = WebAddress::parse(input);
    if (!c.host) {
      EXPECT_FALSE(parsed) << c.domain << " gave " << parsed->href();
      continue;
    }
    if (!parsed) {
      ADD_FAILURE() << c.domain << ": " << parsed.error().describe();
      continue;
    }
    EXPECT_EQ(parsed->host(), *c.host) << c.domain;
  }
}

}  // namespace
}  // namespace velmora::base
