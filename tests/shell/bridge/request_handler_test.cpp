/*
 * Tests the request handler through HandlerFixture's call and handle helpers, adding an EchoGroup
 * where a test needs to see what reaches a group. A call is checked on its method, its head, its
 * invoke key, its grant for the origin and window, and then its group and command. The outcome
 * takes one of four forms: a refusal, sent as a 200 whose reply status is "error"; a 500 in plain
 * text naming a malformed part; no response for a wrong key; or the served value. The last test
 * builds its own handler to add an invoke_handler for keys outside the groups.
 */
#include <functional>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "velmora/platform/must_succeed.hpp"
#include "velmora/shell/bridge/origin_classification.hpp"
#include "velmora/shell/bridge/page_json.hpp"
#include "velmora/shell/groups/shell_version.hpp"
#include "velmora/shell/protocol/wire_names.hpp"
#include "velmora/test_support/handler/handler_fixture.hpp"

namespace velmora::shell::bridge {
namespace {

using namespace test_support::handler;

// Gives the arguments back: shows what reaches a group and how replies travel.
class EchoGroup final : public groups::HostOperationGroup {
 public:
  // Registered as the group "image", so its command is reached as plugin:image|from_bytes.
  EchoGroup() : groups::HostOperationGroup("image") {}
  // Only from_bytes is served. It records the caller and returns the arguments unchanged, so the
  // reply shows exactly what reached the group, whether JSON or raw bytes.
  CommandOutcome handle_command(const CommandCall& call) override {
    if (call.command != "from_bytes") return NoSuchCommand{};
    seen_caller = call.caller;
    return call.arguments;
  }
  // Stays default-constructed until from_bytes runs.
  CommandCaller seen_caller;
};

class RequestHandlerTest : public ::testing::Test, protected HandlerFixture {};

struct Answer {
  int status;
  std::string status_header;  // the reply status, "" when none
  std::string body;
};

// EXPECT rather than ASSERT keeps the case loops going. A missing response yields a zeroed Answer
// whose status 0 then fails the status check too.
Answer answer_of(const std::optional<runtime::IpcResponse>& response) {
  EXPECT_TRUE(response.has_value());
  if (!response) return {};
  return {response->status, std::string(response->reply_status), body_text(*response)};
}

struct OriginCase {
  std::string origin;
  bool local;
};

// A refused origin still gets HTTP 200. The refusal travels in the reply status and body, and its
// message names the full command key.
TEST_F(RequestHandlerTest, OnlyTheFrontEndAndTheAssetAddressAreLocal) {
  const OriginCase cases[] = {
      {"https://app.velmora.dev", true},
      {"https://app.velmora.dev:443", true},        // the default port written out
      {"https://app.velmora.dev/some/page", true},  // a path alone does not matter
      {"HTTPS://APP.velmora.dev", true},            // parsed, not compared as text
      {"casement://localhost", true},
      {"http://app.velmora.dev", false},   // scheme
      {"https://www.velmora.dev", false},  // host
      {"https://app.velmora.dev.evil.example", false},
      {"https://app.velmora.dev:8443", false},  // port
      {"casement://elsewhere", false},
      {"null", false},
      {"", false},
      {"app.velmora.dev", false},
  };
  for (const auto& c : cases) {
    const Answer a = answer_of(handle(call("plugin:app|version", c.origin)));
    EXPECT_EQ(a.status, 200) << c.origin;
    if (c.local) {
      EXPECT_EQ(a.status_header, "ok") << c.origin;
      EXPECT_EQ(a.body, "\"1.0.0\"") << c.origin;
    } else {
      EXPECT_EQ(a.status_header, "error") << c.origin;
      EXPECT_EQ(a.body, "\"Command plugin:app|version not allowed by ACL\"") << c.origin;
    }
  }
}

struct CallCase {
  std::string key;
  std::string status_header;
  std::string body;
};

// The checks run grant first, then group, then command. An ungranted key is refused with its full
// key even if a group serves it, a missing group is named alone, and a missing command is named
// without its group.
TEST_F(RequestHandlerTest, CallsAreRefusedRoutedOrServed) {
  const CallCase cases[] = {
      // granted, but the shell has no such group or command
      {"plugin:tray|get_by_id", "error", "\"plugin tray not found\""},
      {"plugin:tray|set_visible", "error", "\"plugin tray not found\""},
      {"plugin:app|register_listener", "error", "\"Command register_listener not found\""},
      {"plugin:app|remove_listener", "error", "\"Command remove_listener not found\""},
      {"plugin:window|activity_name", "error", "\"Command activity_name not found\""},
      {"plugin:window|scene_identifier", "error", "\"Command scene_identifier not found\""},
      {"plugin:webview|internal_toggle_devtools", "error", "\"Command internal_toggle_devtools not found\""},
      // not granted, whether or not a group serves them
      {"plugin:window|start_dragging", "error", "\"Command plugin:window|start_dragging not allowed by ACL\""},
      {"plugin:app|app_hide", "error", "\"Command plugin:app|app_hide not allowed by ACL\""},
      {"plugin:log|log", "error", "\"Command plugin:log|log not allowed by ACL\""},
      // the channel group is outside the grants: its missing commands are answered like any group's
      {"plugin:__casement_channel__|other", "error", "\"Command other not found\""},
      // outside the groups: passes the check from a local origin, served by nobody
      {"print_hello", "error", "\"Command print_hello not found\""},
      // the application group
      {"plugin:app|version", "ok", "\"1.0.0\""},
      {"plugin:app|name", "ok", "\"Velmora\""},
      {"plugin:app|identifier", "ok", "\"dev.velmora.app\""},
      {"plugin:app|shell_version", "ok", fmt::format("\"{}\"", groups::casement_version())},
      {"plugin:app|bundle_type", "ok", "null"},
      {"plugin:app|supports_multiple_windows", "ok", "true"},
  };
  for (const auto& c : cases) {
    // call(key) comes from a local origin here, since the granted app commands are served.
    const Answer a = answer_of(handle(call(c.key)));
    EXPECT_EQ(a.status, 200) << c.key;
    EXPECT_EQ(a.status_header, c.status_header) << c.key;
    EXPECT_EQ(a.body, c.body) << c.key;
  }
}

// The label "second" is known, since an unknown label such as "ghost" gets a 500 instead of this
// ACL refusal.
TEST_F(RequestHandlerTest, GrantsNameTheWindowNotTheWebView) {
  auto request = call("plugin:app|version");
  request.webview_label = "second";
  const Answer a = answer_of(handle(request));
  EXPECT_EQ(a.status_header, "error");
  EXPECT_EQ(a.body, "\"Command plugin:app|version not allowed by ACL\"");
}

TEST_F(RequestHandlerTest, RepliesCarryTheirStatusAndType) {
  const auto response = handle(call("plugin:app|name"));
  ASSERT_TRUE(response);
  EXPECT_EQ(response->content_type, "application/json");
  EXPECT_EQ(response->reply_status, "ok");
}

TEST_F(RequestHandlerTest, ArgumentsAndRepliesTravelAsJsonOrBytes) {
  auto echo = std::make_unique<EchoGroup>();
  // The raw pointer is taken before ownership moves into the fixture's groups, so seen_caller can
  // still be read afterwards.
  EchoGroup* group = echo.get();
  ASSERT_TRUE(groups.register_group(std::move(echo), {}, {}));

  auto json_call = call("plugin:image|from_bytes", local_origin, R"({"a":[1,"x"]})");
  // A charset parameter after the media type is still read as JSON.
  json_call.headers[1].value = "application/json; charset=UTF-8";
  auto json_reply = handle(json_call);
  ASSERT_TRUE(json_reply);
  EXPECT_EQ(json_reply->content_type, "application/json");
  EXPECT_EQ(body_text(*json_reply), R"({"a":[1,"x"]})");
  // With no label set, the call comes from web view main in window main.
  EXPECT_EQ(group->seen_caller.window_label, "main");
  EXPECT_EQ(group->seen_caller.webview_label, "main");

  auto bytes_call = call("plugin:image|from_bytes");
  // An octet-stream body is handed over unparsed and comes back byte for byte with the same
  // content type.
  bytes_call.headers[1].value = "application/octet-stream";
  bytes_call.body = {0x00, 0xff, 0x7b};  // not JSON, and not meant to be
  auto bytes_reply = handle(bytes_call);
  ASSERT_TRUE(bytes_reply);
  EXPECT_EQ(bytes_reply->content_type, "application/octet-stream");
  EXPECT_EQ(bytes_reply->body, bytes_call.body);
  EXPECT_EQ(bytes_reply->reply_status, "ok");
}

// Methods match case-sensitively, so "post" and the empty method get the same 405 as GET.
TEST_F(RequestHandlerTest, OnlyPostAndOptionsAreAllowed) {
  for (const char* method : {"GET", "PUT", "DELETE", "HEAD", "post", ""}) {
    auto request = call("plugin:app|version");
    request.method = method;
    const Answer a = answer_of(handle(request));
    EXPECT_EQ(a.status, 405) << method;
    EXPECT_EQ(a.body, "only POST and OPTIONS are allowed") << method;
  }
}

// A bare preflight with no Origin or other header is still answered. Either 204 or 200 passes, and
// each header name is only searched for as a substring of the allowed list.
TEST_F(RequestHandlerTest, PreflightNamesTheMethodsAndHeaders) {
  OwnedRequest request;
  request.method = "OPTIONS";
  request.path = "plugin%3Aapp%7Cversion";
  const auto response = handle(request);
  ASSERT_TRUE(response);
  EXPECT_TRUE(response->status == 204 || response->status == 200);
  EXPECT_EQ(response_header(*response, "Access-Control-Allow-Methods"), "POST, OPTIONS");
  const std::string allowed(response_header(*response, "Access-Control-Allow-Headers").value_or(""));
  for (const char* name : {"Content-Type", "Casement-Callback", "Casement-Error", "Casement-Invoke-Key",
                           "Casement-Channel-Id", "Casement-Body-Guard"})
    EXPECT_NE(allowed.find(name), std::string::npos) << name;
}

struct MalformedCase {
  std::string what;
  std::function<void(OwnedRequest&)> spoil;
  std::string text;
};

// Removes every header of that name. set_header changes every matching header and adds none when
// the name is absent.
void drop_header(OwnedRequest& r, std::string_view name) {
  std::erase_if(r.headers, [&](const runtime::IpcHeader& h) { return h.name == name; });
}
void set_header(OwnedRequest& r, std::string_view name, std::string value) {
  for (auto& h : r.headers)
    if (h.name == name) h.value = value;
}

// Each case spoils one part of a valid call. The answer is a 500 in plain text whose body is the
// reason, never a 200 error reply.
TEST_F(RequestHandlerTest, MalformedCallsGet500WithTheReason) {
  // 4294967296 is 2^32, one past the largest 32-bit value, so callback ids must fit 32 bits. In
  // the path cases, %7G has a non-hex digit, %7 is cut short, and %FF decodes to a byte that is
  // not UTF-8.
  const MalformedCase cases[] = {
      {"no Origin", [](OwnedRequest& r) { drop_header(r, "Origin"); }, "missing Origin header"},
      {"no content type", [](OwnedRequest& r) { drop_header(r, "Content-Type"); }, "missing Content-Type header"},
      {"no key", [](OwnedRequest& r) { drop_header(r, "Casement-Invoke-Key"); }, "missing Casement-Invoke-Key header"},
      {"no callback", [](OwnedRequest& r) { drop_header(r, "Casement-Callback"); }, "missing Casement-Callback header"},
      {"no error callback", [](OwnedRequest& r) { drop_header(r, "Casement-Error"); }, "missing Casement-Error header"},
      {"Origin not text", [](OwnedRequest& r) { set_header(r, "Origin", "https://app.velmora.dev\x01"); },
       "Origin header value is not text"},
      {"callback not text", [](OwnedRequest& r) { set_header(r, "Casement-Callback", "1\xc3\xa9"); },
       "Casement-Callback header value is not text"},
      {"callback not an id", [](OwnedRequest& r) { set_header(r, "Casement-Callback", "1);alert(1"); },
       "Casement-Callback header is not a callback id"},
      {"error id too large", [](OwnedRequest& r) { set_header(r, "Casement-Error", "4294967296"); },
       "Casement-Error header is not a callback id"},
      {"unknown content type", [](OwnedRequest& r) { set_header(r, "Content-Type", "text/plain"); },
       "unknown content type text/plain"},
      {"unreadable JSON",
       [](OwnedRequest& r) {
         // Two bytes, an open brace and an unfinished string, so parsing fails just as it does for
         // an empty body.
         r.body = {'{', '"'};
       },
       "request body is not valid JSON"},
      {"empty JSON body", [](OwnedRequest& r) { r.body.clear(); }, "request body is not valid JSON"},
      {"unknown web view", [](OwnedRequest& r) { r.webview_label = "ghost"; }, "unknown web view ghost"},
      {"bad escape", [](OwnedRequest& r) { r.path = "plugin%3Aapp%7Gversion"; }, "invalid command key"},
      {"cut escape", [](OwnedRequest& r) { r.path = "plugin%3Aapp%7"; }, "invalid command key"},
      {"not UTF-8", [](OwnedRequest& r) { r.path = "plugin%3Aapp%7C%FF"; }, "invalid command key"},
  };
  // Every case starts from a fresh granted call, so only the spoiled part differs.
  for (const auto& c : cases) {
    auto request = call("plugin:app|version");
    c.spoil(request);
    const auto response = handle(request);
    ASSERT_TRUE(response) << c.what;
    EXPECT_EQ(response->status, 500) << c.what;
    EXPECT_EQ(response->content_type, "text/plain") << c.what;
    EXPECT_EQ(body_text(*response), c.text) << c.what;
  }
}

// WebKit cannot read every body a page sends, so a call that fails on its
// head never has its body read, nor one whose command takes nothing from it:
// the channel fetch, which any origin may call, or a command no group serves.
TEST_F(RequestHandlerTest, OnlyACallWhoseHeadPassedAndWhoseCommandUsesItHasItsBodyRead) {
  struct Case {
    std::string what;
    std::function<void(OwnedRequest&)> change;
    bool read;
  };
  // Only the granted call reads its body. The channel fetch skips it even from another origin, as
  // does every call refused on its method, head, key, grant, origin or command.
  const Case cases[] = {
      {"granted", [](OwnedRequest&) {}, true},
      {"channel fetch", [](OwnedRequest& r) { r.path = encode_uri_component("plugin:__casement_channel__|fetch"); },
       false},
      {"channel fetch from another origin",
       [](OwnedRequest& r) {
         r.path = encode_uri_component("plugin:__casement_channel__|fetch");
         set_header(r, "Origin", "https://elsewhere.example");
       },
       false},
      {"a command the group lacks",
       [](OwnedRequest& r) { r.path = encode_uri_component("plugin:app|register_listener"); }, false},
      {"a group the shell lacks", [](OwnedRequest& r) { r.path = encode_uri_component("plugin:tray|get_by_id"); },
       false},
      {"preflight", [](OwnedRequest& r) { r.method = "OPTIONS"; }, false},
      {"GET", [](OwnedRequest& r) { r.method = "GET"; }, false},
      {"no key", [](OwnedRequest& r) { drop_header(r, "Casement-Invoke-Key"); }, false},
      {"wrong key", [](OwnedRequest& r) { set_header(r, "Casement-Invoke-Key", "0123456789abcdefghiJ"); }, false},
      {"unknown content type", [](OwnedRequest& r) { set_header(r, "Content-Type", "multipart/form-data"); }, false},
      {"bad callback id", [](OwnedRequest& r) { set_header(r, "Casement-Callback", "x"); }, false},
      {"unknown web view", [](OwnedRequest& r) { r.webview_label = "ghost"; }, false},
      {"bad command key", [](OwnedRequest& r) { r.path = "plugin%3Aapp%7"; }, false},
      {"not granted", [](OwnedRequest& r) { r.path = encode_uri_component("plugin:app|app_hide"); }, false},
      {"another origin", [](OwnedRequest& r) { set_header(r, "Origin", "https://elsewhere.example"); }, false},
  };
  for (const auto& c : cases) {
    auto head = call("plugin:app|version");
    c.change(head);
    int reads = 0;
    (void)handle(head, [&] {
      ++reads;
      return runtime::IpcBodyReader::result_type(std::vector<std::uint8_t>{'{', '}'});
    });
    EXPECT_EQ(reads, c.read ? 1 : 0) << c.what;
  }
}

// When the body reader fails, its message becomes the 500 body verbatim.
TEST_F(RequestHandlerTest, ABodyTheRoadWillNotReadIsAnsweredAsMalformed) {
  const auto response = handle(call("plugin:app|version"),
                               [] { return runtime::IpcBodyReader::result_type(std::unexpected("not this body")); });
  ASSERT_TRUE(response);
  EXPECT_EQ(response->status, 500);
  EXPECT_EQ(body_text(*response), "not this body");
}

TEST_F(RequestHandlerTest, DeeplyNestedBodiesAreMalformed) {
  // max_page_json_depth + 1 levels already exceed the limit, and 60000 levels get the same depth
  // message rather than the "not valid JSON" one.
  for (std::size_t depth : {max_page_json_depth + 1, std::size_t{60000}}) {
    const std::string body = std::string(depth, '[') + std::string(depth, ']');
    const auto response = handle(call("plugin:app|version", local_origin, body));
    ASSERT_TRUE(response) << depth;
    EXPECT_EQ(response->status, 500) << depth;
    EXPECT_EQ(body_text(*response), "request body is nested too deeply") << depth;
  }
  const std::string within = std::string(max_page_json_depth, '[') + std::string(max_page_json_depth, ']');
  // Exactly max_page_json_depth levels deep is still served.
  EXPECT_EQ(answer_of(handle(call("plugin:app|version", local_origin, within))).status_header, "ok");
}

TEST_F(RequestHandlerTest, AWrongInvokeKeyIsNotAnswered) {
  // Each of these keys, the empty one included, gets no response at all, unlike an ACL refusal,
  // which is answered.
  for (std::string key : {"0123456789abcdefghiJ", "0123456789abcdefghi", "0123456789abcdefghijk", ""}) {
    auto request = call("plugin:app|version");
    set_header(request, "Casement-Invoke-Key", key);
    EXPECT_FALSE(handle(request).has_value()) << key;
  }
  // The channel-fetch command needs no grant, but it needs the key.
  auto fetch = call("plugin:__casement_channel__|fetch");
  // The fetch carries a channel id, so that only its key is wrong.
  fetch.headers.push_back({"Casement-Channel-Id", "0"});
  set_header(fetch, "Casement-Invoke-Key", "wrong");
  EXPECT_FALSE(handle(fetch).has_value());
}

}  // namespace
}  // namespace velmora::shell::bridge

namespace velmora::shell::bridge {
namespace {

using namespace test_support::handler;

// Builds a handler directly, reusing the fixture's policy, lock and groups, so that an
// invoke_handler can be supplied.
TEST(RequestHandlerInvokeHandler, ServesKeysOutsideTheGroupsFromALocalOriginOnly) {
  HandlerFixture fixture;
  int calls = 0;
  // window_of_webview maps every label to main. invoke_handler declines a key by returning
  // nullopt, which the handler then answers as not found.
  bridge::RequestHandler handler(bridge::RequestHandlerInputs{
      .access_policy = fixture.policy,
      .access_policy_lock = fixture.policy_lock,
      .front_end_address = platform::must_succeed(base::WebAddress::parse(front_end)),
      .asset_address = platform::must_succeed(base::WebAddress::parse(protocol::asset_address_origin)),
      .invoke_key = std::string(test_invoke_key),
      .groups = fixture.groups,
      .window_of_webview = [](std::string_view) -> std::optional<std::string> { return "main"; },
      .invoke_handler = [&calls](const bridge::CommandCall& call) -> std::optional<bridge::CommandOutcome> {
        ++calls;
        if (call.command != "print_hello") return std::nullopt;
        return bridge::Payload{nlohmann::json("hello")};
      }});

  const auto served = test_support::handler::handle(handler, HandlerFixture::call("print_hello"));
  ASSERT_TRUE(served);
  EXPECT_EQ(body_text(*served), "\"hello\"");
  EXPECT_EQ(served->reply_status, "ok");

  // What the handler declines is still not found.
  const auto declined = test_support::handler::handle(handler, HandlerFixture::call("print_goodbye"));
  ASSERT_TRUE(declined);
  EXPECT_EQ(body_text(*declined), "\"Command print_goodbye not found\"");

  // A remote page never reaches it.
  const auto remote =
      test_support::handler::handle(handler, HandlerFixture::call("print_hello", "https://elsewhere.example"));
  ASSERT_TRUE(remote);
  EXPECT_EQ(body_text(*remote), "\"Command print_hello not allowed by ACL\"");
  // Two calls, print_hello and print_goodbye, reached the invoke handler. The remote call was
  // refused by the ACL before it could run.
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace velmora::shell::bridge
