// What the rest of the program relies on: the two front-end addresses, how
// origins compare, and that errors say what went wrong.

#include <gtest/gtest.h>

#include "velmora/base/web_address.hpp"

namespace velmora::base {
namespace {

// Parses text that the calling test expects to be valid. On failure it records a non-fatal failure
// with the error description and returns a default WebAddress so the test can go on. The
// conditional in the message avoids calling error() on a success.
WebAddress must_parse(std::string_view text) {
  auto parsed = WebAddress::parse(text);
  EXPECT_TRUE(parsed) << text << ": " << (parsed ? "" : parsed.error().describe());
  return parsed ? *parsed : WebAddress{};
}

TEST(WebAddress, DevelopmentAddressKeepsItsPortAndPath) {
  const WebAddress address = must_parse("http://localhost:5173/");
  EXPECT_EQ(address.href(), "http://localhost:5173/");
  EXPECT_EQ(address.scheme(), "http");
  EXPECT_EQ(address.host(), "localhost");
  EXPECT_EQ(address.host_kind(), HostKind::Domain);
  EXPECT_EQ(address.port(), 5173);
  EXPECT_EQ(address.port_or_known_default(), 5173);
  EXPECT_EQ(address.pathname(), "/");
  // The origin holds the scheme, the host and a non-default port, with no path and no trailing
  // slash.
  EXPECT_EQ(address.origin().serialize(), "http://localhost:5173");
}

TEST(WebAddress, DefaultPortIsOmitted) {
  // The scheme and host are lowercased, the default 443 is dropped and "/a/../b" collapses to
  // "/b", as the expected href shows.
  const WebAddress address = must_parse("HTTPS://App.Example:443/a/../b");
  EXPECT_EQ(address.href(), "https://app.example/b");
  // port() is empty once the default has been dropped, while port_or_known_default fills in the
  // scheme's default.
  EXPECT_EQ(address.port(), std::nullopt);
  EXPECT_EQ(address.port_or_known_default(), 443);
  EXPECT_EQ(address.origin().serialize(), "https://app.example");
  EXPECT_EQ(must_parse("https://app.example:8443/").origin().serialize(), "https://app.example:8443");
}

// Two origins match only when scheme, host and effective port are equal; path, query and fragment
// are ignored, and an explicit default port equals an omitted one. The loop shows that a
// subdomain, another port or another scheme on the same host each differ.
TEST(WebAddress, SameOriginComparesSchemeHostAndPortOnly) {
  const Origin front_end = must_parse("https://app.example/").origin();
  EXPECT_TRUE(front_end.same_origin(must_parse("https://app.example/deep/page?q#f").origin()));
  EXPECT_TRUE(front_end.same_origin(must_parse("https://app.example:443/").origin()));
  for (const char* other : {"http://app.example/", "https://app.example:444/", "https://other.example/",
                            "https://sub.app.example/", "wss://app.example/"}) {
    EXPECT_FALSE(front_end.same_origin(must_parse(other).origin())) << other;
  }
}

TEST(WebAddress, OpaqueOriginsAreNeverTheSame) {
  // data: and file: addresses get an opaque origin, which serialises as null and is never the same
  // origin, not even with itself or with a separately parsed equal address.
  const Origin data = must_parse("data:text/plain,x").origin();
  EXPECT_TRUE(data.opaque);
  EXPECT_EQ(data.serialize(), "null");
  EXPECT_FALSE(data.same_origin(data));
  EXPECT_FALSE(data.same_origin(must_parse("https://app.example/").origin()));
  EXPECT_FALSE(must_parse("file:///etc/hosts").origin().same_origin(must_parse("file:///etc/hosts").origin()));
}

TEST(WebAddress, ResolvesAgainstABase) {
  const WebAddress base = must_parse("https://app.example/dir/page");
  // The base can be given as a parsed address by pointer. "../other?x" against /dir/page drops
  // "page", then .. removes "dir", which gives /other.
  auto resolved = WebAddress::parse("../other?x", &base);
  ASSERT_TRUE(resolved);
  EXPECT_EQ(resolved->href(), "https://app.example/other?x");
  // The base can also be given as text, which is parsed first.
  auto by_text = WebAddress::parse("index.html", "https://app.example/");
  ASSERT_TRUE(by_text);
  EXPECT_EQ(by_text->href(), "https://app.example/index.html");
}

TEST(WebAddress, ErrorsDescribeTheFault) {
  struct Case {
    const char* input;
    const char* message;
  };
  // Each fault's describe() text is compared exactly.
  const Case cases[] = {
      {"index.html", "relative URL without a base"},
      {"http://localhost:65536/", "invalid port number"},
      {"http://localhost:12a/", "invalid port number"},
      {"http://[::1::]/", "invalid IPv6 address"},
      {"http://1.2.3.256/", "invalid IPv4 address"},
      {"http://user@/", "missing host after credentials"},
      {"https:///", "missing host"},
      {"http://a<b/", "forbidden code point in domain name"},
      {"sc://a b/", "forbidden code point in host"},
  };
  for (const Case& c : cases) {
    auto parsed = WebAddress::parse(c.input);
    ASSERT_FALSE(parsed) << c.input;
    EXPECT_EQ(parsed.error().describe(), c.message) << c.input;
  }
  // When the base text itself fails to parse, the error is prefixed with "invalid base address: "
  // and carries the base's own error.
  auto bad_base = WebAddress::parse("x", "not a base");
  ASSERT_FALSE(bad_base);
  EXPECT_EQ(bad_base.error().describe(), "invalid base address: relative URL without a base");
}

TEST(WebAddress, InvalidUtf8IsReadAsReplacementCharacters) {
  // One U+FFFD per maximal invalid subsequence, percent-encoded in the path.
  const WebAddress address = must_parse("http://h/\xC3\x28\xE2\x82\xF0\x9F\x98");
  // The expected path holds three replacement characters, each percent-encoded, with the valid "("
  // between the first two left as it is.
  EXPECT_EQ(address.pathname(), "/%EF%BF%BD(%EF%BF%BD%EF%BF%BD");
  // In the host, unlike in the path, an invalid byte makes the whole parse fail.
  EXPECT_FALSE(WebAddress::parse("http://h\xFF/"));
}

}  // namespace
}  // namespace velmora::base
