// The message-channel road's translation: the call text the channel script
// posts into the same request the scheme road makes, and the answer into the
// reply text. JavaScriptCore values of a context of the test's own.

#include <fmt/format.h>
#include <gtest/gtest.h>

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
  std::string reply_of(const IpcResponse& response) {
    Value reply(channel_reply(context_.get(), 7, response));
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

std::string header(const ReadCall& r, const std::string& name) {
  std::string value;
  int found = 0;
  for (const auto& h : r.head().headers)
    if (h.name == name) value = h.value, ++found;
  return found == 1 ? value : fmt::format("<{} headers>", found);
}

std::string body_of(const ReadCall& r) {
  const auto body = r.message.body();
  return {body.begin(), body.end()};
}

TEST_F(ChannelMessage, BecomesTheRequestTheSchemeRoadMakes) {
  // The head is one line: the body starts after its first line end.
  auto r = read(
      R"(4000000000 12 j k3y plugin%3Awindow%7Ctitle {"casement-channel-id":"7","origin":"https://forged.example"})",
      R"({"label":"main"})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->head().method, "POST");
  EXPECT_EQ(r->head().path, "plugin%3Awindow%7Ctitle");
  EXPECT_EQ(r->head().webview_label, "main");
  EXPECT_EQ(body_of(*r), R"({"label":"main"})");
  for (auto [name, value] : {std::pair{"Content-Type", "application/json"},
                             {"Casement-Callback", "4000000000"},
                             {"Casement-Error", "12"},
                             {"Casement-Invoke-Key", "k3y"},
                             {"casement-channel-id", "7"}})
    EXPECT_EQ(header(*r, name), value) << name;
  // The page cannot name its own origin: only the one the shell's world read counts.
  EXPECT_EQ(header(*r, "Origin"), "https://app.velmora.dev");
  EXPECT_EQ(header(*r, "origin"), "<0 headers>");
}

// The page's headers are read as nlohmann reads an object: the last of
// repeated names counts, they come in the order of their names, and the
// bridge's own stand before them whatever the page named.
TEST_F(ChannelMessage, PageHeadersKeepTheLastAndNeverTheBridgesOwn) {
  auto r = read(R"(4000000000 2 b key plugin%3Aapp%7Cname {"b":"1","B":"2","b":"3","a":7,"a":"4",)"
                R"("content-type":"text/plain","CASEMENT-INVOKE-KEY":"forged","casement-callback":"9","ORIGIN":"x"})",
                "AQ==");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->message.body(), (std::vector<std::uint8_t>{1}));
  std::vector<std::pair<std::string, std::string>> headers;
  for (const auto& h : r->head().headers) headers.emplace_back(h.name, h.value);
  EXPECT_EQ(headers, (std::vector<std::pair<std::string, std::string>>{{"Origin", "https://app.velmora.dev"},
                                                                       {"Content-Type", "application/octet-stream"},
                                                                       {"Casement-Invoke-Key", "key"},
                                                                       {"Casement-Callback", "4000000000"},
                                                                       {"Casement-Error", "2"},
                                                                       {"B", "2"},
                                                                       {"a", "4"},
                                                                       {"b", "3"}}));
}

TEST_F(ChannelMessage, BodyIsTextWholeOrBase64Bytes) {
  EXPECT_EQ(read("4000000000 2 b k c", "AP8H")->message.body(), (std::vector<std::uint8_t>{0, 255, 7}));
  EXPECT_EQ(body_of(*read("4000000000 2 j k c", std::string("a\0b\xc3\xa9\n{", 7))), std::string("a\0b\xc3\xa9\n{", 7));
  EXPECT_EQ(body_of(*read("4000000000 2 j k c", "AP8H")), "AP8H");
  EXPECT_TRUE(read("4000000000 2 j k c")->message.body().empty());
}

TEST_F(ChannelMessage, CommandKeyMayBeEmpty) {
  auto r = read("4000000000 2 j k ", "{}");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->head().path, "");
  EXPECT_TRUE(read(R"(4000000000 2 j k  {"a":"b"})", "{}"));
}

// What is no call is still answered when it names its call's id, with the
// reason, as a malformed scheme request is; without one nothing could
// settle, and nothing of the page bridge's sends such a text.
TEST_F(ChannelMessage, MalformedMessagesAreAnsweredWhenTheyNameTheirId) {
  struct Case {
    std::string head;
    std::optional<std::uint32_t> id;
  };
  for (const Case& c : {
           Case{"not a call", std::nullopt},
           Case{"", std::nullopt},
           Case{"-1 2 j key c", std::nullopt},
           Case{"4294967296 2 j key c", std::nullopt},  // past 32 bits
           Case{"1a 2 j key c", std::nullopt},
           Case{"1 2 j key", 1},          // no blank before the command
           Case{"1 2 j key plugin ", 1},  // a blank and no headers
           Case{"1 2  j key c", 1},       // an empty field
           Case{"1 2 x key c", 1},        // neither JSON nor bytes
           Case{"1 2 j key c [1]", 1},
           Case{R"(1 2 j key c {"a":1})", 1},
           Case{R"(1 2 j key c {"a":{"b":"c"}})", 1},  // nested deeper than headers
           Case{R"(1 2 j key c {"a":"b"} x)", 1},
       }) {
    const auto read = read_value(text_value(std::string(origin) + "\n" + c.head + "\n"));
    ASSERT_FALSE(read) << c.head;
    EXPECT_EQ(read.error().id, c.id) << c.head;
    EXPECT_FALSE(read.error().reason.empty()) << c.head;
  }
  // Only a text is a call, and one with its origin, a head line and a body line.
  EXPECT_FALSE(read_value(Value(jsc_value_new_number(context_.get(), 1))));
  EXPECT_FALSE(read_value(evaluate(R"(({id: 1, cmd: "c", headers: {}, text: "{}"}))")));
  EXPECT_FALSE(read_value(text_value("1 2 j key c\n{}")));
  EXPECT_EQ(read_value(text_value(std::string(origin) + "\n1 2 j key c")).error().id, 1u);
  // Deeply nested, the headers are refused before they are parsed.
  EXPECT_FALSE(read_value(text_value(std::string(origin) + "\n1 2 j key c " + std::string(100000, '{') + "\n")));

  const IpcResponse answer = velmora::shell::bridge::unreadable_call_response({1, "the call's head is malformed"});
  EXPECT_EQ(reply_of(answer), "7 500 - t text/plain\nthe call's head is malformed");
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

struct ReplyCase {
  int status;
  std::string ipc_status;  // "" for none
  std::string content_type;
  std::string body;
  std::string reply;
};

TEST_F(ChannelMessage, ReplyCarriesStatusTypeAndBody) {
  for (const ReplyCase& c : {
           // What most calls get: the head is the id alone.
           ReplyCase{200, "ok", "application/json", "{\"a\":[1,2]}\n", "7\n{\"a\":[1,2]}\n"},
           ReplyCase{200, "ok", "application/json; charset=utf-8", "1",
                     "7 200 ok t application/json; charset=utf-8\n1"},
           ReplyCase{200, "error", "application/json", R"("Command c not found")",
                     "7 200 error t application/json\n\"Command c not found\""},
           ReplyCase{200, "ok", "application/octet-stream", std::string("\x01\xff\0", 3),
                     "7 200 ok b application/octet-stream\nAf8A"},
           ReplyCase{500, "", "text/plain", "missing Origin header", "7 500 - t text/plain\nmissing Origin header"},
           ReplyCase{200, "ok", "text/plain; charset=utf-8", "x", "7 200 ok t text/plain; charset=utf-8\nx"},
           // Text that is not UTF-8 reads as the scheme road's decoder reads it.
           ReplyCase{200, "ok", "text/plain", "a\xff.", "7 200 ok t text/plain\na\xef\xbf\xbd."},
       }) {
    IpcResponse response;
    response.status = c.status;
    response.reply_status = c.ipc_status;
    response.content_type = c.content_type;
    response.body.assign(c.body.begin(), c.body.end());
    EXPECT_EQ(reply_of(response), c.reply) << c.body;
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
