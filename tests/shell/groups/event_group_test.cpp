// The event group and its listener table, with the pages replaced by a
// recorder of the scripts sent to them.

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "group_call.hpp"
#include "velmora/shell/bridge/json_text.hpp"
#include "velmora/shell/bridge/page_channel.hpp"
#include "velmora/shell/groups/event_group.hpp"

namespace velmora::shell::groups {
namespace {

using testing::answer;

// One script that the table's send callback accepted, with the label of the webview it was
// addressed to.
struct SentScript {
  std::string webview;
  std::string script;
};

// The arguments of each call of `function` of the event internals in the
// scripts sent to `webview`, as JSON.
class EventGroupTest : public ::testing::Test {
 protected:
  // Matches only scripts of exactly the form "window.__CASEMENT_EVENT_INTERNALS__?.f(args);". It
  // wraps the captured argument list in brackets so that it parses as one JSON array. For example,
  // deliver("a",[0],"{}") yields ["a",[0],"{}"].
  std::vector<nlohmann::json> calls_of(const std::string& webview, const std::string& function) const {
    const std::regex call("^window\\.__CASEMENT_EVENT_INTERNALS__\\?\\." + function + "\\((.*)\\);$");
    std::vector<nlohmann::json> calls;
    for (const auto& sent : sent_) {
      std::smatch match;
      if (sent.webview == webview && std::regex_search(sent.script, match, call))
        calls.push_back(nlohmann::json::parse("[" + match[1].str() + "]"));
    }
    return calls;
  }
  // Listener ids delivered to `webview` inline, in order.
  std::vector<std::uint32_t> delivered_to(const std::string& webview) const {
    std::vector<std::uint32_t> ids;
    for (const auto& call : calls_of(webview, "deliver"))
      for (const auto& id : call[1]) ids.push_back(id.get<std::uint32_t>());
    return ids;
  }
  // The payload texts delivered inline to `webview`: each goes as a string
  // that the page parses.
  std::vector<std::string> delivered_payloads(const std::string& webview) const {
    std::vector<std::string> texts;
    // Argument 2 is the payload, sent as a JSON string for the page to parse.
    for (const auto& call : calls_of(webview, "deliver")) texts.push_back(call[2].get<std::string>());
    return texts;
  }
  // Lets a test drop the listen scripts from its setup, so later assertions see only the sends
  // under test.
  void forget_scripts() { sent_.clear(); }

  // The table draws listener ids from this counter through its first callback. Each draw returns
  // the current value and then increments it, so ids run 0, 1, 2… across all pages.
  std::uint32_t counter_ = 0;
  std::vector<SentScript> sent_;
  // Labels for which the send callback fails with "gone" instead of recording the script.
  std::set<std::string> gone_;
  bridge::ChannelDataQueue queue_;
  // The table is built from three callbacks: the id source, the script sender, and access to the
  // queue that holds large payloads. group_ is declared after table_ and refers to it, so this
  // member order keeps the table built first.
  ListenerTable table_{
      [this] { return counter_++; },
      [this](std::string_view webview, std::string_view script) -> std::expected<void, runtime::RuntimeError> {
        if (gone_.contains(std::string(webview))) return std::unexpected(runtime::RuntimeError{"gone"});
        sent_.push_back({std::string(webview), std::string(script)});
        return {};
      },
      [this]() -> bridge::ChannelDataQueue& { return queue_; }};
  EventGroup group_{table_};
};

// Each listen answers the new id and sends a listen script, carrying event, id and handler, to the
// calling page only. Ids are shared across pages, so "other" gets 1, between main's 0 and 2.
TEST_F(EventGroupTest, ListenerIdsCountFromZeroAcrossPagesAndReachTheCallersStore) {
  EXPECT_EQ(answer(group_, "listen", R"({"event": "a", "handler": 11})", "main"), "0");
  EXPECT_EQ(answer(group_, "listen", R"({"event": "a", "handler": 12})", "other"), "1");
  EXPECT_EQ(answer(group_, "listen", R"({"event": "b", "handler": 13})", "main"), "2");
  ASSERT_EQ(sent_.size(), 3u);
  const std::vector<nlohmann::json> other{nlohmann::json{"a", 1, 12}};
  EXPECT_EQ(calls_of("other", "listen"), other);
  const std::vector<nlohmann::json> main{nlohmann::json{"a", 0, 11}, nlohmann::json{"b", 2, 13}};
  EXPECT_EQ(calls_of("main", "listen"), main);
}

// Listener 1 targets its own webview and listener 0 has no target. An untargeted emit of "a"
// reaches both of them but not the "b" listener. The payload arrives as the compact text {"n":5}.
TEST_F(EventGroupTest, EmitReachesEveryListenerOfTheEventWithItsPayload) {
  answer(group_, "listen", R"({"event": "a", "handler": 1})", "main");  // 0
  answer(group_, "listen", R"({"event": "a", "handler": 2, "target": {"kind": "Webview", "label": "other"}})",
         "other");                                                      // 1
  answer(group_, "listen", R"({"event": "b", "handler": 3})", "main");  // 2
  forget_scripts();
  EXPECT_EQ(answer(group_, "emit", R"({"event": "a", "payload": {"n": 5}})", "main"), "null");
  EXPECT_EQ(delivered_to("main"), std::vector<std::uint32_t>{0});
  EXPECT_EQ(delivered_to("other"), std::vector<std::uint32_t>{1});
  EXPECT_EQ(calls_of("main", "deliver").at(0), (nlohmann::json{"a", {0}, R"({"n":5})"}));
}

// The emitted object has spacing, member order and number spellings that a re-serialization would
// change. The delivered string keeps the order, 1.50, 2e3 and the double space inside the string,
// and drops only the whitespace between tokens.
TEST_F(EventGroupTest, ListenersGetThePayloadAsThePageWroteIt) {
  answer(group_, "listen", R"({"event": "a", "handler": 1})", "main");
  forget_scripts();
  answer(group_, "emit", R"({"payload": {"z": [1.50, 2e3], "a": "b  c"}, "event": "a"})", "main");
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(delivered_payloads("main"), std::vector<std::string>{R"({"z":[1.50,2e3],"a":"b  c"})"}) << sent_[0].script;
}

// In these cases, Any on either side matches. Window and Webview with the same label do not match
// each other. AnyLabel matches either kind by label alone.
TEST(ListenerTargetTest, WhichListenersHearWhichTargets) {
  using K = ListenerTarget::Kind;
  struct Case {
    ListenerTarget listener;
    ListenerTarget sent;
    bool hears;
  };
  const Case cases[] = {
      {{K::Any, ""}, {K::Window, "main"}, true},          {{K::Window, "main"}, {K::Any, ""}, true},
      {{K::Window, "main"}, {K::Window, "main"}, true},   {{K::Window, "main"}, {K::Window, "other"}, false},
      {{K::Window, "main"}, {K::Webview, "main"}, false}, {{K::Webview, "main"}, {K::AnyLabel, "main"}, true},
      {{K::AnyLabel, "main"}, {K::Window, "main"}, true}, {{K::AnyLabel, "main"}, {K::Webview, "other"}, false},
  };
  // Kinds are printed as integers so that a failure names its case.
  for (const auto& c : cases)
    EXPECT_EQ(listener_hears(c.listener, c.sent), c.hears)
        << static_cast<int>(c.listener.kind) << ":" << c.listener.label << " <- " << static_cast<int>(c.sent.kind)
        << ":" << c.sent.label;
}

// A bare string target "other" reached both the Webview "other" listener (id 1) and the
// bare-string listener (id 2). An object target for Webview "main" reached only listener 0.
TEST_F(EventGroupTest, EmitToReachesOnlyListenersOfItsTarget) {
  answer(group_, "listen", R"({"event": "e", "handler": 1, "target": {"kind": "Webview", "label": "main"}})", "main");
  answer(group_, "listen", R"({"event": "e", "handler": 1, "target": {"kind": "Webview", "label": "other"}})", "other");
  answer(group_, "listen", R"({"event": "e", "handler": 1, "target": "other"})", "other");
  forget_scripts();
  EXPECT_EQ(answer(group_, "emit_to", R"({"event": "e", "target": "other", "payload": 1})"), "null");
  EXPECT_EQ(delivered_to("main"), std::vector<std::uint32_t>{});
  EXPECT_EQ(delivered_to("other"), (std::vector<std::uint32_t>{1, 2}));
  forget_scripts();
  answer(group_, "emit_to", R"({"event": "e", "target": {"kind": "Webview", "label": "main"}})");
  EXPECT_EQ(delivered_to("main"), std::vector<std::uint32_t>{0});
  EXPECT_EQ(delivered_to("other"), std::vector<std::uint32_t>{});
  // emit_to without a target is refused. For the Tray kind, only the fixed start of the message is
  // compared.
  EXPECT_EQ(answer(group_, "emit_to", R"({"event": "e"})"), R"(error: event.emit_to: missing argument "target")");
  EXPECT_EQ(answer(group_, "emit_to", R"({"event": "e", "target": {"kind": "Tray"}})").substr(0, 45),
            R"(error: event.emit_to: argument "target" must )");
}

// Listener 0 has no target, 1 targets Window "main" and 2 targets Window "other". A host emit to
// window "main", made through the table's EventEmitter side, reaches 0 and 1 only.
TEST_F(EventGroupTest, WindowEventsReachListenersOfThatWindowAndListenersOfAny) {
  answer(group_, "listen", R"({"event": "casement://resize", "handler": 1})", "main");
  answer(group_, "listen",
         R"({"event": "casement://resize", "handler": 1, "target": {"kind": "Window", "label": "main"}})", "main");
  answer(group_, "listen",
         R"({"event": "casement://resize", "handler": 1, "target": {"kind": "Window", "label": "other"}})", "main");
  forget_scripts();
  EventEmitter& emitter = table_;
  emitter.emit("casement://resize", {{"width", 800}, {"height", 600}}, EventTarget::window("main"));
  EXPECT_EQ(delivered_to("main"), (std::vector<std::uint32_t>{0, 1}));
}

// An unlisten from a page that does not own listener 0 still answers null, but delivery to it goes
// on. From its own page, the unlisten removes it and sends unregisterListener there.
TEST_F(EventGroupTest, UnlistenStopsDeliveryButOnlyForTheListenersOwnPage) {
  answer(group_, "listen", R"({"event": "a", "handler": 1})", "main");
  EXPECT_EQ(answer(group_, "unlisten", R"({"event": "a", "eventId": 0})", "other"), "null");
  forget_scripts();
  answer(group_, "emit", R"({"event": "a"})");
  EXPECT_EQ(delivered_to("main"), std::vector<std::uint32_t>{0});

  forget_scripts();
  EXPECT_EQ(answer(group_, "unlisten", R"({"event": "a", "eventId": 0})", "main"), "null");
  ASSERT_EQ(sent_.size(), 1u);
  const std::vector<nlohmann::json> removed{nlohmann::json{"a", 0}};
  EXPECT_EQ(calls_of("main", "unregisterListener"), removed);
  answer(group_, "emit", R"({"event": "a"})");
  EXPECT_EQ(delivered_to("main"), std::vector<std::uint32_t>{});
  EXPECT_EQ(answer(group_, "unlisten", R"({"event": "a"})"), R"(error: event.unlisten: missing argument "eventId")");
}

// One delivery for each page, its listeners in id order: a payload of at
// most the inline limit goes in the script, a larger one waits in the queue,
// once for the page, for its fetch.
TEST_F(EventGroupTest, EachPageGetsOneDeliveryAndLargePayloadsWaitInTheQueue) {
  answer(group_, "listen", R"({"event": "e", "handler": 1})", "main");
  answer(group_, "listen", R"({"event": "e", "handler": 2})", "other");
  answer(group_, "listen", R"({"event": "e", "handler": 3})", "main");
  // The two sizes are exactly the inline limit and one byte past it.
  for (const std::size_t size : {bridge::max_inline_json_bytes, bridge::max_inline_json_bytes + 1}) {
    forget_scripts();
    // size - 2 x's plus the two quotes serialize to exactly size bytes; for example, size 10 gives
    // 8 x's.
    const std::string payload = bridge::json_text(nlohmann::json(std::string(size - 2, 'x')));
    table_.deliver("e", payload, {});
    // One send per page, each naming all of that page's listeners in id order, so main gets [0, 2]
    // in a single call.
    ASSERT_EQ(sent_.size(), 2u);
    const bool queued = size > bridge::max_inline_json_bytes;
    const auto main = calls_of("main", queued ? "deliverQueued" : "deliver");
    ASSERT_EQ(main.size(), 1u) << size;
    EXPECT_EQ(main[0][0], "e");
    EXPECT_EQ(main[0][1], nlohmann::json({0, 2}));
    EXPECT_EQ(calls_of("other", queued ? "deliverQueued" : "deliver").at(0)[1], nlohmann::json({1}));
    if (!queued) {
      EXPECT_EQ(main[0][2], payload);
      continue;
    }
    // For a queued delivery, argument 2 is the queue id instead of the text. take removes the
    // entry, which must hold the exact payload text.
    auto stored = queue_.take(main[0][2].get<std::uint32_t>());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(std::get<bridge::JsonText>(*stored).text, payload);
  }
}

// The send to "other" fails during the emit, and the table then keeps only main's listener.
TEST_F(EventGroupTest, AWebViewThatIsGoneKeepsNoListeners) {
  answer(group_, "listen", R"({"event": "a", "handler": 1})", "main");
  answer(group_, "listen", R"({"event": "a", "handler": 1})", "other");
  gone_.insert("other");
  answer(group_, "emit", R"({"event": "a"})");
  ASSERT_EQ(table_.listeners().size(), 1u);
  EXPECT_EQ(table_.listeners()[0].webview_label, "main");
}

// Each refusal comes before an id is drawn, as the unchanged counter_ shows. handler must fit a
// uint32, and a numeric target is refused.
TEST_F(EventGroupTest, ListenNeedsAnEventAndAHandler) {
  EXPECT_EQ(answer(group_, "listen", R"({"handler": 1})"), R"(error: event.listen: missing argument "event")");
  EXPECT_EQ(answer(group_, "listen", R"({"event": "a", "handler": "f"})"),
            R"(error: event.listen: argument "handler" must be an integer from 0 to 4294967295, found string)");
  EXPECT_EQ(answer(group_, "listen", R"({"event": "a", "handler": 1, "target": 5})").substr(0, 43),
            R"(error: event.listen: argument "target" must)");
  EXPECT_EQ(counter_, 0u);
}

}  // namespace
}  // namespace velmora::shell::groups
