/*
 * Drives the real program under test. `start` serves a page folder, launches the program through
 * `launch`, and finds its window; the other methods read the window's geometry, run X tools and
 * collect the reports pages sent. `launch` puts the front-end address, both page secrets and the
 * data folder into the child's environment. Every report passes through `parse_report`, which
 * turns a missing or non-JSON report into a test failure and a null value.
 */
#include "velmora/test_support/loopback_app/loopback_app.hpp"

#include <fstream>

namespace velmora::test_support::loopback_app {

using namespace webview;

LoopbackAppTest::~LoopbackAppTest() {
  // The program first: it must not outlive its data folder.
  program_.reset();
}

void LoopbackAppTest::start(const std::filesystem::path& folder) {
  front_end_ = std::make_unique<PageServer>(folder);
  // The page server is made first because its address is what the program is told to open.
  launch(front_end_->url(""), display_.environment());
  window_ = find_window_of(display_, program_->pid());
  // On failure ASSERT_ returns from start at once, showing the program's standard error to explain
  // why no window appeared.
  ASSERT_FALSE(window_.empty()) << program_->standard_error();
}

void LoopbackAppTest::launch(const std::string& front_end_url,
                             std::vector<std::pair<std::string, std::string>> environment) {
  // The test build of the program opens the address given here.
  environment.emplace_back("VELMORA_TEST_FRONT_END_URL", front_end_url);
  // Fixed secrets let a test page act as one that learned them; secrets_script hands pages these
  // same values.
  environment.emplace_back("VELMORA_TEST_INVOKE_KEY", std::string(invoke_key));
  environment.emplace_back("VELMORA_TEST_BODY_GUARD", std::string(body_guard));
  // Browsing data and cache of this run only: no page of another test is
  // ever served from the cache under the same address.
  environment.emplace_back("XDG_DATA_HOME", scratch().string());
  // Replacing `program_` drops, and so kills, any program an earlier launch started.
  program_ =
      std::make_unique<BackgroundProcess>(VELMORA_LOOPBACK_PROGRAM, std::vector<std::string>{}, std::move(environment));
}

std::string LoopbackAppTest::secrets_script() {
  // Dumping each secret as JSON quotes and escapes it, giving a valid JavaScript string: const
  // invokeKey = "test-invoke-key-0001";
  return "const invokeKey = " + nlohmann::json(invoke_key).dump() +
         ";\nconst bodyGuard = " + nlohmann::json(body_guard).dump() + ";\n";
}

std::filesystem::path LoopbackAppTest::pages_with(const std::filesystem::path& pages,
                                                  const std::vector<std::pair<std::string, std::string>>& files) {
  const std::filesystem::path copy = scratch() / pages.filename();
  // A second copy of a folder with the same name fails, since copy is not told to overwrite
  // existing files.
  std::filesystem::copy(pages, copy, std::filesystem::copy_options::recursive);
  // Each file is written relative to the copy and replaces a copied file of the same name; a name
  // whose folders do not exist writes nothing.
  for (const auto& [file, text] : files) std::ofstream(copy / file) << text;
  return copy;
}

std::string LoopbackAppTest::tool(const std::string& program, std::vector<std::string> arguments) {
  process::ChildProcessResult result = display_.run_tool(program, std::move(arguments));
  // EXPECT rather than ASSERT: a failing tool is recorded, and its output is still returned.
  EXPECT_EQ(result.exit_code, 0) << program << ": " << result.standard_error;
  return result.standard_output;
}

WindowGeometry LoopbackAppTest::geometry() { return window_geometry(display_, window_); }

WindowGeometry LoopbackAppTest::wait_for_size(int width, int height) {
  return wait_for_window_size(display_, window_, width, height);
}

nlohmann::json LoopbackAppTest::report(const std::string& name, PageServer* server) {
  // Without a server the front end's own server is asked.
  return parse_report(name, (server ? server : front_end_.get())->wait_for_report(name));
}

nlohmann::json LoopbackAppTest::nth_report(const std::string& name, std::size_t n) {
  // The number goes into the name so a failure tells which report of the series was missing.
  return parse_report(name + " number " + std::to_string(n), front_end_->wait_for_nth_report(name, n));
}

nlohmann::json LoopbackAppTest::parse_report(const std::string& name, const std::optional<std::string>& body) {
  EXPECT_TRUE(body) << "no report " << name << "\n" << program_->standard_error();
  // A missing report gives a null value after the failure is recorded.
  if (!body) return nlohmann::json();
  // With exceptions off, text that is not JSON gives a discarded value, which is checked just
  // below.
  auto value = nlohmann::json::parse(*body, nullptr, /*allow_exceptions=*/false);
  EXPECT_FALSE(value.is_discarded()) << "report " << name << " is not JSON: " << *body;
  return value;
}

}  // namespace velmora::test_support::loopback_app
