#include "velmora/test_support/loopback_app/loopback_app.hpp"

#include <stdlib.h>

#include <fstream>
#include <regex>
#include <stdexcept>
#include <thread>

namespace velmora::test_support::webview {

using namespace std::chrono_literals;

LoopbackAppTest::LoopbackAppTest() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velmora-app-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
  scratch_ = pattern;
}

LoopbackAppTest::~LoopbackAppTest() {
  // The program first: it must not outlive its data folder.
  program_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(scratch_, ignored);
}

void LoopbackAppTest::start(const std::filesystem::path& folder) {
  front_end_ = std::make_unique<PageServer>(folder);
  auto environment = display_.environment();
  // The test build of the program opens the address given here.
  environment.emplace_back("VELMORA_TEST_FRONT_END_URL", front_end_->url(""));
  // Browsing data and cache of this run only: no page of another test is
  // ever served from the cache under the same address.
  environment.emplace_back("XDG_DATA_HOME", scratch_.string());
  program_ =
      std::make_unique<BackgroundProcess>(VELMORA_LOOPBACK_PROGRAM, std::vector<std::string>{}, std::move(environment));
  window_ = find_window_of(display_, program_->pid());
  ASSERT_FALSE(window_.empty()) << program_->standard_error();
}

std::filesystem::path LoopbackAppTest::pages_with(const std::filesystem::path& pages, const std::string& file,
                                                  const std::string& text) {
  const std::filesystem::path copy = scratch_ / pages.filename();
  std::filesystem::copy(pages, copy, std::filesystem::copy_options::recursive);
  std::ofstream(copy / file) << text;
  return copy;
}

std::string LoopbackAppTest::tool(const std::string& program, std::vector<std::string> arguments) {
  ChildProcessResult result = display_.run_tool(program, std::move(arguments));
  EXPECT_EQ(result.exit_code, 0) << program << ": " << result.standard_error;
  return result.standard_output;
}

WindowGeometry LoopbackAppTest::geometry() {
  const std::string info = tool("xwininfo", {"-id", window_});
  auto number = [&](const char* field) {
    std::smatch m;
    const std::regex pattern(std::string(field) + R"(:\s+(-?\d+))");
    return std::regex_search(info, m, pattern) ? std::stoi(m[1]) : -1;
  };
  return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height")};
}

WindowGeometry LoopbackAppTest::wait_for_size(int width, int height) {
  WindowGeometry g = geometry();
  for (auto deadline = std::chrono::steady_clock::now() + wait_limit;
       (g.width != width || g.height != height) && std::chrono::steady_clock::now() < deadline; g = geometry())
    std::this_thread::sleep_for(100ms);
  return g;
}

nlohmann::json LoopbackAppTest::report(const std::string& name, PageServer* server) {
  auto body = (server ? server : front_end_.get())->wait_for_report(name);
  EXPECT_TRUE(body) << "no report " << name << "\n" << program_->standard_error();
  if (!body) return nlohmann::json();
  auto value = nlohmann::json::parse(*body, nullptr, /*allow_exceptions=*/false);
  EXPECT_FALSE(value.is_discarded()) << "report " << name << " is not JSON: " << *body;
  return value;
}

}  // namespace velmora::test_support::webview
