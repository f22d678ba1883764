#pragma once
// The real program on a display of the test's own, its front end served by
// a page server of the test's own on a free loopback port, and its browsing
// data in a folder of the test's own.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velmora/test_support/webview/background_process.hpp"
#include "velmora/test_support/webview/page_server.hpp"
#include "velmora/test_support/webview/scratch_folder.hpp"
#include "velmora/test_support/webview/virtual_display.hpp"
#include "velmora/test_support/webview/wait_limit.hpp"
#include "velmora/test_support/webview/window_geometry.hpp"

namespace velmora::test_support::loopback_app {

// The reports test pages make of one call: its status and value.
inline nlohmann::json ok(nlohmann::json value) { return {{"status", "ok"}, {"value", std::move(value)}}; }
inline nlohmann::json error(const std::string& text) { return {{"status", "error"}, {"value", text}}; }

class LoopbackAppTest : public ::testing::Test {
 protected:
  // The page bridge's secrets that the program of every test holds: no page
  // can learn them, and a test page that is handed them (secrets_script())
  // plays one that did.
  static constexpr std::string_view invoke_key = "test-invoke-key-0001";
  static constexpr std::string_view body_guard = "test-body-guard-0001";
  // "const invokeKey = ...; const bodyGuard = ...;" for a page's secrets.js.
  static std::string secrets_script();

  ~LoopbackAppTest() override;

  // Serves `folder` as the front end, starts the program and waits for its
  // window.
  void start(const std::filesystem::path& folder);
  // Starts the program on the front end at `front_end_url`, with the
  // `environment` of a display, and waits for nothing.
  void launch(const std::string& front_end_url, std::vector<std::pair<std::string, std::string>> environment);

  // Runs an X tool on the display; a failing tool fails the test.
  std::string tool(const std::string& program, std::vector<std::string> arguments);
  webview::WindowGeometry geometry();
  // The geometry once its size is `width`x`height`, or the last seen after
  // the wait limit.
  webview::WindowGeometry wait_for_size(int width, int height);

  // The report a page sent to `server` (the front end by default), as JSON.
  nlohmann::json report(const std::string& name, webview::PageServer* server = nullptr);
  // Report number `n` (from 0) named `name` that the front end was sent.
  nlohmann::json nth_report(const std::string& name, std::size_t n);

  // A folder of the test's own, removed at the end.
  const std::filesystem::path& scratch() const { return scratch_.path(); }

  // A copy of the page folder `pages` in the scratch folder with more files,
  // each a name and its text: what a page learns only while the test runs.
  std::filesystem::path pages_with(const std::filesystem::path& pages,
                                   const std::vector<std::pair<std::string, std::string>>& files);

  // The report `body`, named `name` in a failure, as JSON.
  nlohmann::json parse_report(const std::string& name, const std::optional<std::string>& body);

  webview::VirtualDisplay display_;
  webview::ScratchFolder scratch_{"app-test"};
  std::unique_ptr<webview::PageServer> front_end_;
  std::unique_ptr<webview::BackgroundProcess> program_;
  std::string window_;
};

}  // namespace velmora::test_support::loopback_app
