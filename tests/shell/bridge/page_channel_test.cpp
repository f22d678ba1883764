/*
 * Checks how a channel payload reaches the page: channel_delivery_script either puts the payload
 * inline as a JS string literal passed to runCallbackWithJson, or stores it in the
 * ChannelDataQueue under a fresh process-wide id and emits a fetchChannelData call that names that
 * id. PageChannel::send renders such a script and hands it to its evaluator.
 */
#include <gtest/gtest.h>

#include <string>

#include "velmora/shell/bridge/channel_data_queue.hpp"
#include "velmora/shell/bridge/json_text.hpp"
#include "velmora/shell/bridge/page_channel.hpp"

namespace velmora::shell::bridge {
namespace {

// A JSON string whose text is exactly `size` bytes, quotes included.
nlohmann::json json_of_size(std::size_t size) { return nlohmann::json(std::string(size - 2, 'x')); }

TEST(PageChannel, TheFirstStoredPayloadOfTheProcessGetsIdZero) {
  // Run in a fresh process, so that no other test has taken an id first.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe death-test style runs this body in a freshly executed child, so its id counter
  // starts untouched; the child reports through its exit code, and any stderr matches.
  EXPECT_EXIT(
      {
        ChannelDataQueue queue;
        const std::string script = channel_delivery_script(3, json_of_size(8192), queue);
        const bool ok = script == "window.__CASEMENT_INTERNALS__?.fetchChannelData(0, 3);" && queue.take(0) &&
                        next_channel_data_id() == 1;
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(PageChannel, SmallPayloadsGoInlineAndLargeOnesThroughTheQueue) {
  ChannelDataQueue queue;
  // JSON moves to the queue at 8192 bytes of dumped text: 8191 stays inline, while
  // json_of_size(8192), which is 8190 x's plus two quotes, is queued.
  const std::string inline_json = channel_delivery_script(5, json_of_size(8191), queue);
  EXPECT_EQ(inline_json,
            "window.__CASEMENT_INTERNALS__?.runCallbackWithJson(5, " + js_string(json_of_size(8191).dump()) + ");");

  const std::string queued_json = channel_delivery_script(5, json_of_size(8192), queue);
  std::uint32_t id = 0;
  ASSERT_EQ(std::sscanf(queued_json.c_str(), "window.__CASEMENT_INTERNALS__?.fetchChannelData(%u, 5);", &id), 1)
      << queued_json;
  const auto stored = queue.take(id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(std::get<JsonText>(*stored).text, json_of_size(8192).dump());

  // Bytes switch sooner, at 1024. The 1023 bytes here go inline as a JSON array of numbers.
  const std::vector<std::uint8_t> small(1023, 7);
  EXPECT_EQ(channel_delivery_script(5, small, queue),
            "window.__CASEMENT_INTERNALS__?.runCallbackWithJson(5, " + js_string(nlohmann::json(small).dump()) + ");");

  const std::vector<std::uint8_t> large(1024, 7);
  const std::string queued_bytes = channel_delivery_script(5, large, queue);
  ASSERT_EQ(std::sscanf(queued_bytes.c_str(), "window.__CASEMENT_INTERNALS__?.fetchChannelData(%u, 5);", &id), 1)
      << queued_bytes;
  const auto stored_bytes = queue.take(id);
  ASSERT_TRUE(stored_bytes);
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(*stored_bytes), large);
}

TEST(PageChannel, TextCannotBreakOutOfTheDeliveredLiteral) {
  ChannelDataQueue queue;
  const std::string script = channel_delivery_script(1, nlohmann::json("\"); alert(1); (\""), queue);
  // The payload is dumped as JSON and then quoted again by js_string, so each quote in the text
  // arrives escaped twice and stays inside the literal.
  EXPECT_EQ(script, R"(window.__CASEMENT_INTERNALS__?.runCallbackWithJson(1, "\"\\\"); alert(1); (\\\"\"");)");
}

TEST(PageChannel, SendHandsTheScriptToThePage) {
  ChannelDataQueue queue;
  std::vector<std::string> evaluated;
  PageChannel channel(9, queue, [&](std::string script) { evaluated.push_back(std::move(script)); });
  channel.send(nlohmann::json{{"id", "quit"}});
  ASSERT_EQ(evaluated.size(), 1u);
  EXPECT_EQ(evaluated[0], R"(window.__CASEMENT_INTERNALS__?.runCallbackWithJson(9, "{\"id\":\"quit\"}");)");
}

}  // namespace
}  // namespace velmora::shell::bridge
