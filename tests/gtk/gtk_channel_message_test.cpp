// The message-channel road's translation: the page's message into the same
// request value the scheme road makes, and the answer into the reply script.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "velmora/shell/gtk/channel_message.hpp"

namespace {

using namespace velmora::shell;
using namespace velmora::shell::gtk;

// Returns the value only when exactly one header has this exact, case-sensitive name. Otherwise it
// returns a marker with the count, so a missing header shows as "<0 headers>" and a doubled one as
// "<2 headers>".
std::string header(const IpcRequest& r, const std::string& name) {
  std::string value;
  int found = 0;
  for (const auto& h : r.headers)
    if (h.name == name) value = h.value, ++found;
  return found == 1 ? value : fmt::format("<{} headers>", found);
}

// An empty ipc_status leaves out the Casement-Ipc-Status header entirely, as in the 500 case
// below.
IpcResponse reply(int status, std::string ipc_status, std::string type, std::string body) {
  IpcResponse r;
  r.status = status;
  if (!ipc_status.empty()) r.headers.push_back({"Casement-Ipc-Status", ipc_status});
  r.content_type = std::move(type);
  r.body.assign(body.begin(), body.end());
  return r;
}

TEST(ChannelMessage, BecomesTheRequestTheSchemeRoadMakes) {
  auto message = read_channel_message(
      R"({"cmd": "plugin:window|title", "callback": 11, "error": 12,
          "payload": {"label": "main"}, "options": {"headers": {"Casement-Channel-Id": "7",
          "origin": "https://forged.example"}}, "invokeKey": "k3y"})",
      "https://app.velmora.dev", "main");
  ASSERT_TRUE(message);
  const IpcRequest& r = message->request;
  EXPECT_EQ(r.method, "POST");
  // The command becomes a percent-encoded path, with ':' as %3A and '|' as %7C.
  EXPECT_EQ(r.path, "plugin%3Awindow%7Ctitle");
  EXPECT_EQ(r.webview_label, "main");
  // The payload object is serialized again in compact form to become the JSON body.
  EXPECT_EQ(std::string(r.body.begin(), r.body.end()), R"({"label":"main"})");
  EXPECT_EQ(header(r, "Content-Type"), "application/json");
  EXPECT_EQ(header(r, "Casement-Callback"), "11");
  EXPECT_EQ(header(r, "Casement-Error"), "12");
  EXPECT_EQ(header(r, "Casement-Invoke-Key"), "k3y");
  EXPECT_EQ(header(r, "Casement-Channel-Id"), "7");
  // The page cannot name its own origin: only the web view's counts.
  EXPECT_EQ(header(r, "Origin"), "https://app.velmora.dev");
  // The page's own lower-case origin header is dropped, not carried alongside the real one.
  EXPECT_EQ(header(r, "origin"), "<0 headers>");
}

TEST(ChannelMessage, BytePayloadBecomesARawBody) {
  auto message = read_channel_message(
      R"({"cmd": "c", "callback": 1, "error": 2, "payload": {"$bytes": [0, 255, 7]},
          "invokeKey": "k"})",
      "null", "main");
  ASSERT_TRUE(message);
  // A payload of the form {"$bytes": [...]} becomes those exact bytes, sent as octet-stream
  // instead of JSON.
  EXPECT_EQ(message->request.body, (std::vector<std::uint8_t>{0, 255, 7}));
  EXPECT_EQ(header(message->request, "Content-Type"), "application/octet-stream");
}

TEST(ChannelMessage, MalformedMessagesAreDropped) {
  for (const char* text : {
           "not json",
           R"([1, 2])",
           R"({"callback": 1, "error": 2, "invokeKey": "k"})",                       // no cmd
           R"({"cmd": "c", "error": 2, "invokeKey": "k"})",                          // no callback
           R"({"cmd": "c", "callback": 1, "error": 2})",                             // no key
           R"({"cmd": "c", "callback": "1);alert(1", "error": 2, "invokeKey": "k"})",  // script in an id
           R"({"cmd": "c", "callback": -1, "error": 2, "invokeKey": "k"})",
           R"({"cmd": "c", "callback": 1.5, "error": 2, "invokeKey": "k"})",
           R"({"cmd": "c", "callback": 1, "error": 2, "invokeKey": "k", "payload": {"$bytes": [256]}})",
           R"({"cmd": "c", "callback": 1, "error": 2, "invokeKey": "k", "options": {"headers": {"a": 1}}})",
       }) {
    // Each of these must yield no message at all. Rejected ids include strings, negatives and
    // fractions; bytes above 255 and non-string header values are rejected too.
    EXPECT_FALSE(read_channel_message(text, "null", "main")) << text;
  }
}

struct ReplyCase {
  IpcResponse response;
  std::string script;
};

TEST(ChannelMessage, ReplyRunsTheCallbackTheStatusNames) {
  auto message = read_channel_message(
      R"({"cmd": "c", "callback": 5, "error": 6, "invokeKey": "k"})", "null", "main");
  ASSERT_TRUE(message);
  // Status "ok" runs the callback id (5) and "error" runs the error id (6). A response without the
  // status header, like the 500 here, also goes to 6 with its body as a JSON string. JSON bodies
  // come out compacted, and octet-stream bodies come out as an array of numbers.
  const std::string run = "window.__CASEMENT_INTERNALS__.runCallback(";
  for (const ReplyCase& c : {
           ReplyCase{reply(200, "ok", "application/json", R"({ "a" : [1, 2] })"), run + R"(5, {"a":[1,2]});)"},
           ReplyCase{reply(200, "error", "application/json", R"("Command c not found")"),
                     run + R"(6, "Command c not found");)"},
           ReplyCase{reply(200, "ok", "application/octet-stream", std::string("\x01\xff", 2)),
                     run + "5, [1,255]);"},
           ReplyCase{reply(500, "", "text/plain", "missing header"), run + R"(6, "missing header");)"},
           // Not JSON although it says so: handed over as text, never as script.
           ReplyCase{reply(200, "ok", "application/json", "1); alert(1"), run + R"(5, "1); alert(1");)"},
       }) {
    EXPECT_EQ(channel_reply_script(*message, c.response), c.script);
  }
}

TEST(ChannelMessage, KeysArePercentEncodedLikeEncodeURIComponent) {
  EXPECT_EQ(encode_uri_component("plugin:window|inner_size"), "plugin%3Awindow%7Cinner_size");
  // Letters, digits and - _ . ! ~ * ' ( ) stay as they are. A space becomes %20, '/' becomes %2F,
  // and ü is encoded as its two UTF-8 bytes.
  EXPECT_EQ(encode_uri_component("a b/ü-_.!~*'()"), "a%20b%2F%C3%BC-_.!~*'()");
}

TEST(ChannelMessage, PageOriginIsTheAddressOrigin) {
  // The origin keeps the scheme, host and any port, and drops the path, query and fragment. An
  // address without a host, or an empty one, gives "null".
  EXPECT_EQ(page_origin("https://app.velmora.dev/index.html?x#y"), "https://app.velmora.dev");
  EXPECT_EQ(page_origin("http://127.0.0.1:4321/a"), "http://127.0.0.1:4321");
  EXPECT_EQ(page_origin("casement://localhost/index.html"), "casement://localhost");
  EXPECT_EQ(page_origin("about:blank"), "null");
  EXPECT_EQ(page_origin(""), "null");
}

}  // namespace
