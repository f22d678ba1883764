// The message-channel road's translation: the call text the channel script
// posts into the same request the scheme road makes, and the answer into the
// reply text, held to the table of texts the page bridge's tests read too.
// JavaScriptCore values of a context of the test's own.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "velmora/shell/bridge/channel_message.hpp"
#include "velmora/shell/bridge/page_json.hpp"
#include "velmora/shell/gtk/channel_message.hpp"
#include "velmora/test_support/handler/handler_fixture.hpp"

namespace {

using namespace velmora::shell::runtime;
using namespace velmora::shell::gtk;
using velmora::shell::bridge::ChannelRequest;
using velmora::shell::bridge::encode_uri_component;

struct Unref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using Value = std::unique_ptr<JSCValue, Unref>;

// A call read out of its text, and the request the scheme road would make of it.
struct ReadCall {
  velmora::shell::gtk::ChannelMessage message;
  std::unique_ptr<ChannelRequest> request;
  const IpcRequest& head() const { return request->request(); }
};

class ChannelMessage : public ::testing::Test {
 protected:
  Value evaluate(const std::string& code) { return Value(jsc_context_evaluate(context_.get(), code.c_str(), -1)); }

  // A call as the shell's channel script posts it: the document's origin, a
  // head line, then the body.
  std::optional<ReadCall> read(const std::string& head, const std::string& body = "") {
    auto message = read_value(text_value(std::string(origin) + "\n" + head + "\n" + body));
    if (!message) return std::nullopt;
    EXPECT_EQ(message->call().id, 4000000000u) << head;
    EXPECT_EQ(message->call().origin, origin) << head;
    auto request = std::make_unique<ChannelRequest>(message->call(), "main");
    return ReadCall{std::move(*message), std::move(request)};
  }

  static constexpr std::string_view origin = "https://app.velmora.dev";

  std::expected<velmora::shell::gtk::ChannelMessage, velmora::shell::bridge::UnreadableCall> read_value(Value message) {
    return read_channel_message(message.get());
  }

  Value text_value(const std::string& text) {
    GBytes* bytes = g_bytes_new(text.data(), text.size());
    Value value(jsc_value_new_string_from_bytes(context_.get(), bytes));
    g_bytes_unref(bytes);
    return value;
  }

  // The reply text as the page reads it.
  std::string reply_of(const IpcResponse& response, std::uint32_t id = 7) {
    Value reply(channel_reply(context_.get(), id, response));
    EXPECT_TRUE(jsc_value_is_string(reply.get()));
    GBytes* bytes = jsc_value_to_string_as_bytes(reply.get());
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    std::string out(data, size);
    g_bytes_unref(bytes);
    return out;
  }

  std::unique_ptr<JSCContext, Unref> context_{jsc_context_new()};
};

std::string body_of(const ReadCall& r) {
  const auto body = r.message.body();
  return {body.begin(), body.end()};
}

// The table of the message road's texts, which the page bridge's own tests
// read too: every call the page writes, and what the host makes of it.
const nlohmann::json& texts() {
  static const nlohmann::json table = nlohmann::json::parse(std::ifstream(VELMORA_CHANNEL_TEXTS));
  return table;
}

TEST_F(ChannelMessage, EveryCallOfTheTableBecomesTheRequestTheSchemeRoadMakes) {
  for (const auto& c : texts()["calls"]) {
    const std::string name = c["case"];
    const auto& host = c["host"];
    const auto read = read_value(text_value(std::string(origin) + "\n" + c["text"].get<std::string>()));
    if (host.contains("unreadable")) {
      // Still answered, when it names its call's id.
      ASSERT_FALSE(read) << name;
      EXPECT_EQ(read.error().id, host["id"].is_null() ? std::nullopt : std::optional(host["id"].get<std::uint32_t>()))
          << name;
      EXPECT_FALSE(read.error().reason.empty()) << name;
      continue;
    }
    ASSERT_TRUE(read) << name << ": " << read.error().reason;
    const auto& call = read->call();
    EXPECT_EQ(call.id, host["id"].get<std::uint32_t>()) << name;
    EXPECT_EQ(call.origin, origin) << name;
    EXPECT_EQ(call.body_in_base64, host["bytes"].get<bool>()) << name;
    EXPECT_EQ(call.body, host["body"].get<std::string>()) << name;
    std::vector<std::pair<std::string, std::string>> page_headers;
    for (const auto& h : call.page_headers) page_headers.emplace_back(h.name, h.value);
    EXPECT_EQ(nlohmann::json(page_headers), host["pageHeaders"]) << name;
    // The bridge's own headers first, the origin the shell's world read
    // among them, then the page's.
    const ChannelRequest made(call, "main");
    const IpcRequest& request = made.request();
    EXPECT_EQ(request.method, "POST") << name;
    EXPECT_EQ(request.path, host["path"].get<std::string>()) << name;
    EXPECT_EQ(request.webview_label, "main") << name;
    std::vector<std::pair<std::string, std::string>> headers;
    for (const auto& h : request.headers) headers.emplace_back(h.name, h.value);
    std::vector<std::pair<std::string, std::string>> expected{
        {"Origin", std::string(origin)},
        {"Content-Type", host["bytes"].get<bool>() ? "application/octet-stream" : "application/json"},
        {"Casement-Invoke-Key", host["invokeKey"]},
        {"Casement-Callback", host["callback"]},
        {"Casement-Error", host["error"]}};
    expected.insert(expected.end(), page_headers.begin(), page_headers.end());
    EXPECT_EQ(headers, expected) << name;
  }
}

// And every reply the host writes.
TEST_F(ChannelMessage, EveryReplyOfTheTableIsWrittenAsThePageReadsIt) {
  for (const auto& c : texts()["replies"]) {
    if (!c.contains("response")) continue;  // a text only the page meets
    const auto& given = c["response"];
    const std::string reply_status = given["replyStatus"];
    const std::string content_type = given["contentType"];
    IpcResponse response;
    response.status = given["status"];
    response.reply_status = reply_status;
    response.content_type = content_type;
    if (given.contains("body")) {
      const std::string body = given["body"];
      response.body.assign(body.begin(), body.end());
    } else {
      response.body = given["bodyBytes"].get<std::vector<std::uint8_t>>();
    }
    EXPECT_EQ(reply_of(response, c["id"]), c["text"].get<std::string>()) << c["case"];
  }
}

// A value that is no text names no call; a call that cannot be read is
// answered as the scheme road answers a malformed request.
TEST_F(ChannelMessage, OnlyATextIsACallAndAnUnreadableOneIsAnswered) {
  EXPECT_EQ(read_value(Value(jsc_value_new_number(context_.get(), 1))).error().id, std::nullopt);
  EXPECT_EQ(read_value(evaluate(R"(({id: 1, cmd: "c", headers: {}, text: "{}"}))")).error().id, std::nullopt);
  EXPECT_EQ(reply_of(velmora::shell::bridge::unreadable_call_response({1, "the call's head is malformed"})),
            "7 500 - t text/plain\nthe call's head is malformed");
}

TEST_F(ChannelMessage, BodyIsTextWholeOrBase64Bytes) {
  EXPECT_EQ(read("4000000000 2 b k c", "AP8H")->message.body(), (std::vector<std::uint8_t>{0, 255, 7}));
  EXPECT_EQ(body_of(*read("4000000000 2 j k c", std::string("a\0b\xc3\xa9\n{", 7))), std::string("a\0b\xc3\xa9\n{", 7));
  EXPECT_EQ(body_of(*read("4000000000 2 j k c", "AP8H")), "AP8H");
  EXPECT_TRUE(read("4000000000 2 j k c")->message.body().empty());
}

TEST_F(ChannelMessage, OriginLineIsVisibleTextOfAtMost1024Characters) {
  const std::string call = "\n4000000000 2 j key c\n{}";
  struct Case {
    std::string origin;
    bool read;
  };
  for (const Case& c :
       {Case{"null", true}, Case{std::string(1024, '~'), true}, Case{std::string(1025, 'a'), false}, Case{"", false},
        Case{"a b", false}, Case{"a\tb", false}, Case{"s\xc3\xa9", false}, Case{std::string("a\0b", 3), false}}) {
    const auto message = read_value(text_value(c.origin + call));
    EXPECT_EQ(message.has_value(), c.read) << c.origin;
    if (message) {
      EXPECT_EQ(message->call().origin, c.origin);
    } else {
      EXPECT_EQ(message.error().id, std::nullopt);
    }
  }
}

// The road hands the body on untouched; the handler reads it with the same
// nesting limit as a scheme request's.
TEST_F(ChannelMessage, NestingLimitHoldsOnThisRoadToo) {
  velmora::test_support::handler::HandlerFixture fixture;
  const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  const std::string key(velmora::test_support::handler::test_invoke_key);
  struct Case {
    std::size_t depth;
    int status;
    std::string body;
  };
  for (const Case& c : {Case{velmora::shell::bridge::max_page_json_depth, 200, "\"1.0.0\""},
                        Case{velmora::shell::bridge::max_page_json_depth + 1, 500, "request body is nested too deeply"},
                        Case{100000, 500, "request body is nested too deeply"}}) {
    auto request = read(fmt::format("4000000000 2 j {} plugin%3Aapp%7Cversion", key), nested(c.depth));
    ASSERT_TRUE(request) << c.depth;
    EXPECT_EQ(body_of(*request), nested(c.depth));
    auto response =
        fixture.handler->handle(request->head(), [&] { return IpcBodyReader::result_type(request->message.body()); });
    ASSERT_TRUE(response) << c.depth;
    EXPECT_EQ(response->status, c.status) << c.depth;
    EXPECT_EQ(velmora::test_support::handler::body_text(*response), c.body) << c.depth;
  }
}

TEST(ChannelMessageText, KeysArePercentEncodedLikeEncodeURIComponent) {
  EXPECT_EQ(encode_uri_component("plugin:window|inner_size"), "plugin%3Awindow%7Cinner_size");
  EXPECT_EQ(encode_uri_component("a b/ü-_.!~*'()"), "a%20b%2F%C3%BC-_.!~*'()");
}

}  // namespace
