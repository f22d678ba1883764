/*
 * Tests the channel group's fetch command, which returns a payload stored in the queue under the
 * id carried in a request header, and does so only once. The fixture's fetch helper builds a call
 * from a remote origin, adds the id header when one is given, and passes it to the fixture's
 * handler. Each test first stores payloads with queue.store and then fetches them by id. Malformed
 * and unknown ids both produce error replies that leave the stored payloads in place.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "velmora/test_support/handler/handler_fixture.hpp"

namespace velmora::shell::groups {
namespace {

using namespace test_support::handler;

class ChannelFetchTest : public ::testing::Test, protected HandlerFixture {
 protected:
  // A fetch from a remote page: the command needs no grant.
  std::optional<runtime::IpcResponse> fetch(std::optional<std::string> channel_id) {
    auto request = call("plugin:__casement_channel__|fetch", "https://elsewhere.example");
    // With no id given, no header is sent at all, and the test below expects the same reply for
    // that as for a malformed id.
    if (channel_id) request.headers.push_back({"Casement-Channel-Id", *channel_id});
    return handle(request);
  }
};

// The cases are: no header, empty text, a lone sign, a negative id, trailing and leading junk, a
// doubled sign, hex, one past the largest uint32, and far past it. Each must fail as "missing
// channel id header" and not as "data not found", so the parse rejects them before any lookup.
TEST_F(ChannelFetchTest, TheIdHeaderMustBeAnUnsigned32BitNumber) {
  const std::uint32_t id = queue.store(bridge::JsonText{"\"kept\""});
  const std::string id_text = std::to_string(id);
  const std::optional<std::string> malformed[] = {
      std::nullopt,
      "",
      "+",
      "-" + id_text,
      id_text + "a",
      " " + id_text,
      "++" + id_text,
      "0x1",
      "4294967296",
      "99999999999999999999999",
  };
  for (const auto& header : malformed) {
    const auto response = fetch(header);
    ASSERT_TRUE(response);
    EXPECT_EQ(body_text(*response), "\"missing channel id header\"") << header.value_or("(none)");
    EXPECT_EQ(response->reply_status, "error");
  }
  // 4294967295 is the largest uint32, so it parses. No payload has that id, so here the lookup
  // fails rather than the parse.
  const auto largest = fetch("4294967295");
  ASSERT_TRUE(largest);
  EXPECT_EQ(body_text(*largest), "\"data not found\"");

  // None of the failures took the payload.
  const auto kept = fetch(id_text);
  ASSERT_TRUE(kept);
  EXPECT_EQ(body_text(*kept), "\"kept\"");
}

// "+7" and "007" both parse to id 7. A byte payload comes back as octet-stream with its raw bytes.
TEST_F(ChannelFetchTest, APlusSignAndLeadingZerosNameTheSameId) {
  const std::uint32_t json_id = queue.store(bridge::JsonText{"\"seven\""});
  const std::uint32_t bytes_id = queue.store(std::vector<std::uint8_t>{1, 2, 3});

  const auto with_plus = fetch(fmt::format("+{}", json_id));
  ASSERT_TRUE(with_plus);
  EXPECT_EQ(body_text(*with_plus), "\"seven\"");

  const auto with_zeros = fetch("00" + std::to_string(bytes_id));
  ASSERT_TRUE(with_zeros);
  EXPECT_EQ(with_zeros->content_type, "application/octet-stream");
  EXPECT_EQ(with_zeros->body, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(ChannelFetchTest, AStoredPayloadIsFetchedOnceAndAFailureLeavesTheQueueAlone) {
  const std::uint32_t id = queue.store(bridge::JsonText{R"({"big":true})"});
  // id + 1000 names no stored entry. The later successful fetch shows that this miss did not
  // consume the real entry.
  const auto missing = fetch(std::to_string(id + 1000));
  ASSERT_TRUE(missing);
  EXPECT_EQ(body_text(*missing), "\"data not found\"");

  const auto first = fetch(std::to_string(id));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->content_type, "application/json");
  EXPECT_EQ(body_text(*first), R"({"big":true})");
  EXPECT_EQ(first->reply_status, "ok");

  // The first fetch removed the entry, so a second fetch with the same id misses.
  const auto second = fetch(std::to_string(id));
  ASSERT_TRUE(second);
  EXPECT_EQ(body_text(*second), "\"data not found\"");
}

// The queue holds only JSON the shell wrote itself: it goes back as it was
// stored, the page's member order and spelling kept.
TEST_F(ChannelFetchTest, AQueuedTextGoesBackAsItWasStored) {
  // The text has members out of order, the number spellings 1.50 and 2e3, and a __proto__ key.
  // Re-serializing would change some of these, so byte equality shows the stored text is returned
  // untouched.
  const std::string text = R"({"z":1,"a":[1.50,2e3],"__proto__":{}})";
  const std::uint32_t id = queue.store(bridge::JsonText{text});
  const auto response = fetch(std::to_string(id));
  ASSERT_TRUE(response);
  EXPECT_EQ(response->reply_status, "ok");
  EXPECT_EQ(response->content_type, "application/json");
  EXPECT_EQ(body_text(*response), text);
}

// Both a remote origin and local_origin get "Command other not found" for any command other than
// fetch.
TEST_F(ChannelFetchTest, TheGroupsOtherCommandsAreNotFoundFromAnyOrigin) {
  for (std::string_view origin : {std::string_view("https://elsewhere.example"), local_origin}) {
    const auto response = handle(call("plugin:__casement_channel__|other", origin));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->reply_status, "error") << origin;
    EXPECT_EQ(body_text(*response), "\"Command other not found\"") << origin;
  }
}

}  // namespace
}  // namespace velmora::shell::groups
