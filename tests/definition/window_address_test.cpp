/*
 * Tests window_address, which turns a window's URL form into the address to open against a base
 * address. AppPath "index.html", exactly, yields the base unchanged, query included. Any other app
 * path resolves against the base. External and custom-scheme URLs are returned as given. A path
 * that cannot be resolved ends in a platform::FatalStop rather than a returned error.
 */
#include "velmora/definition/window_address.hpp"

#include <gtest/gtest.h>

#include "velmora/platform/fatal_stop.hpp"

namespace velmora::definition {
namespace {

// The parse result is dereferenced unchecked, so callers pass only well-formed literals.
base::WebAddress address(std::string_view text) { return *base::WebAddress::parse(text); }

struct UrlCase {
  WindowUrl url;
  const char* opens;
  friend void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.opens; }
};

class WindowAddress : public ::testing::TestWithParam<UrlCase> {};

TEST_P(WindowAddress, FollowsTheUrlRule) {
  // The base has path /start and query x=1. "other.html" replaces the last segment and drops the
  // query, giving /other.html.
  EXPECT_EQ(window_address(GetParam().url, address("https://app.example.test/start?x=1")).href(), GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(Table, WindowAddress,
                         ::testing::Values(
                             // Exactly "index.html" is the base itself, query and all.
                             UrlCase{AppPath{"index.html"}, "https://app.example.test/start?x=1"},
                             // Anything else resolves, even when it only contains that text.
                             UrlCase{AppPath{"other.html"}, "https://app.example.test/other.html"},
                             UrlCase{AppPath{"/index.html"}, "https://app.example.test/index.html"},
                             UrlCase{AppPath{"index.html?tab=2"}, "https://app.example.test/index.html?tab=2"},
                             UrlCase{AppPath{"pages/index.html"}, "https://app.example.test/pages/index.html"},
                             UrlCase{ExternalUrl{address("https://elsewhere.test/a")}, "https://elsewhere.test/a"},
                             UrlCase{CustomSchemeUrl{address("casement://localhost/page")},
                                     "casement://localhost/page"}));

TEST(WindowAddressFailure, AnUnresolvablePathIsAFatalStop) {
  for (const char* path : {"https://[::1", "//[::1/"}) {
    std::optional<base::WebAddress> opened;
    try {
      opened = window_address(AppPath{path}, address("https://app.example.test/"));
      // This line runs only if no stop was thrown, and records the resolved address as a failure.
      ADD_FAILURE() << path << " resolved to " << opened->href();
    } catch (const platform::FatalStop& stop) {
      EXPECT_TRUE(stop.message.starts_with("a result that had to succeed held an error: ")) << stop.message;
    }
    // The throw happens before the assignment, so opened stays empty.
    EXPECT_FALSE(opened.has_value());
  }
}

}  // namespace
}  // namespace velmora::definition
