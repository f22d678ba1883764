/*
 * Feeds the request handler cut-off and randomly altered copies of a call it refuses, and demands
 * a legal answer each time. Both tests draw from the fixture's one seeded generator, so every run
 * produces the same inputs.
 */
#include <gtest/gtest.h>

#include <random>

#include "velmora/test_support/handler/handler_fixture.hpp"

namespace velmora::shell::bridge {
namespace {

using namespace test_support::handler;

class GeneratedRequestTest : public ::testing::Test, protected HandlerFixture {
 protected:
  // Whatever comes in, the answer is one of these; anything else (or a crash
  // under the sanitizers) is a fault.
  void expect_a_legal_answer(const OwnedRequest& request) {
    const auto response = handle(request);
    // Getting no response at all is legal, as the handler gives none for a wrong invoke key.
    if (!response) return;
    if (response->status == 405 || response->status == 500) return;
    if (request.method == "OPTIONS" && response->status == 204) return;
    ASSERT_EQ(response->status, 200);
    // Any other status must be 200 with an error reply. An "ok" would mean a mutation got a call
    // served.
    ASSERT_EQ(response->reply_status, "error") << body_text(*response);
  }

  std::mt19937 random{20240611};

  // The length is uniform over 0..max_length inclusive. With no alphabet each byte is any of
  // 0..255; otherwise it is a uniform pick from the alphabet.
  std::string random_text(std::size_t max_length, std::string_view alphabet = {}) {
    std::uniform_int_distribution<std::size_t> length(0, max_length);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string text(length(random), '\0');
    for (char& c : text) {
      c = alphabet.empty() ? static_cast<char>(byte(random))
                           : alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    }
    return text;
  }
};

// A call that the shell refuses however it is cut: its group lacks it.
OwnedRequest refusable_call() {
  return HandlerFixture::call("plugin:app|register_listener", local_origin, R"({"event":"x"})");
}

TEST_F(GeneratedRequestTest, TruncatedRequestsAreRefusedOrRejected) {
  const OwnedRequest whole = refusable_call();
  // Each iteration copies the whole call afresh and cuts one part at every length, from empty to
  // whole.
  for (std::size_t cut = 0; cut <= whole.path.size(); ++cut) {
    OwnedRequest r = whole;
    r.path.resize(cut);
    expect_a_legal_answer(r);
  }
  for (std::size_t cut = 0; cut <= whole.body.size(); ++cut) {
    OwnedRequest r = whole;
    r.body.resize(cut);
    expect_a_legal_answer(r);
  }
  for (std::size_t h = 0; h < whole.headers.size(); ++h) {
    for (std::size_t cut = 0; cut <= whole.headers[h].value.size(); ++cut) {
      OwnedRequest r = whole;
      r.headers[h].value.resize(cut);
      expect_a_legal_answer(r);
    }
  }
}

TEST_F(GeneratedRequestTest, RandomRequestsNeverCrashTheHandler) {
  const std::string methods[] = {"POST", "OPTIONS", "GET", "", std::string("P\0ST", 4)};
  const std::string names[] = {"Origin",         "Content-Type",        "Casement-Callback",
                               "Casement-Error", "Casement-Invoke-Key", "Casement-Channel-Id",
                               "X-Other"};
  // Percent signs and hex digits make both valid and broken escapes, alongside the colon and bar
  // of command keys.
  const std::string path_alphabet = "%0123456789ABCDEFabcdefxyz:|_-+plugin";
  for (int round = 0; round < 3000; ++round) {
    OwnedRequest r = refusable_call();
    // Rounds cycle through four shapes. Shape 0 changes method and path, 1 the path, 2 one header
    // value, and 3 adds a header, shuffles, may drop the first header and replaces the body.
    const int shape = round % 4;
    if (shape == 0) r.method = methods[random() % std::size(methods)];
    if (shape <= 1) r.path = random_text(40, path_alphabet);
    if (shape == 2) {
      auto& header = r.headers[random() % r.headers.size()];
      header.value = random_text(24);
    }
    if (shape == 3) {
      r.headers.push_back({names[random() % std::size(names)], random_text(16)});
      std::shuffle(r.headers.begin(), r.headers.end(), random);
      if (random() % 2) r.headers.erase(r.headers.begin());
      const std::string body = random_text(64);
      r.body.assign(body.begin(), body.end());
    }
    if (random() % 8 == 0) r.webview_label = random_text(6);
    expect_a_legal_answer(r);
    // An ASSERT inside expect_a_legal_answer only leaves that helper, so the loop stops here after
    // the first fatal failure.
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace velmora::shell::bridge
