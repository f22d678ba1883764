/*
 * Stands in for the runtime with plain recorded values. create_window and evaluate_script store
 * their arguments and succeed. proxy wraps the one FakeLoopChannel, which keeps every message
 * sent. window_system and menus return fakes owned by the runtime, and run aborts. Tests read the
 * public fields afterwards.
 */
#pragma once
// A runtime of plain values: it keeps what it is asked to create and to run,
// so the whole application can be built and called without a display.

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "velmora/shell/runtime/runtime.hpp"
#include "velmora/shell/runtime/runtime_menus.hpp"
#include "velmora/test_support/fake_runtime/fake_window_system.hpp"

namespace velmora::test_support::fake_runtime {

// Keeps every message the proxy sends.
struct FakeLoopChannel final : runtime::LoopChannel {
  std::vector<runtime::LoopMessage> sent;
  bool send(runtime::LoopMessage message) override {
    sent.push_back(std::move(message));
    // Reports delivery every time, so no sender ever sees a refused message.
    return true;
  }
};

// Every menu call succeeds and records nothing, so menu code runs but cannot be checked here.
struct FakeMenus final : runtime::RuntimeMenus {
  std::expected<void, runtime::RuntimeError> set_window_menu(std::string_view, const runtime::NativeMenu&) override {
    return {};
  }
  void set_application_menu(const runtime::NativeMenu&) override {}
  std::expected<void, runtime::RuntimeError> popup(std::string_view, const runtime::NativeMenu&,
                                                   std::optional<runtime::LogicalPosition>) override {
    return {};
  }
  void activate_item(const std::string&) override {}
};

class FakeRuntime final : public runtime::Runtime {
 public:
  // The settings are kept as given so a test can check what the application passed.
  explicit FakeRuntime(runtime::RuntimeSettings given) : settings(std::move(given)) {}

  // Every proxy wraps the same channel, so messages from all of them land in one `sent` list in
  // call order.
  runtime::EventLoopProxy proxy() override { return runtime::EventLoopProxy(channel); }
  std::expected<void, runtime::RuntimeError> create_window(runtime::WindowSpec spec) override {
    created.push_back(std::move(spec));
    return {};
  }
  std::expected<void, runtime::RuntimeError> evaluate_script(std::string_view webview_label,
                                                             std::string_view script) override {
    scripts.emplace_back(webview_label, script);
    return {};
  }
  runtime::WindowSystem& window_system() override { return system; }
  runtime::RuntimeMenus& menus() override { return menu_bars; }
  // Nothing here runs a loop.
  [[noreturn]] void run(runtime::RunCallback) override { std::abort(); }

  runtime::RuntimeSettings settings;
  std::shared_ptr<FakeLoopChannel> channel = std::make_shared<FakeLoopChannel>();
  std::vector<runtime::WindowSpec> created;
  // Each pair holds the web view label and the script, in call order.
  std::vector<std::pair<std::string, std::string>> scripts;
  // The window system and menus live as long as the runtime, and the references handed out point
  // at these members.
  FakeWindowSystem system;
  FakeMenus menu_bars;
};

}  // namespace velmora::test_support::fake_runtime
