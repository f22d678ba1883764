/*
 * Starts a Python page server on a folder and reads the port it announces in its first output
 * line, "port N". After that, page reports are read from the server's complete output lines. A
 * report line has the form "report <name> <json string>" and is picked by name and by its index
 * among lines of that name. casement-header lines are collected as raw text.
 */
#include "velmora/test_support/webview/page_server.hpp"

#include <nlohmann/json.hpp>

#include <sstream>
#include <stdexcept>
#include <thread>

namespace velmora::test_support::webview {
namespace {

// The body of "report <name> <json>" line number `n`, if any.
std::optional<std::string> find_report(const std::string& output, const std::string& name, std::size_t n = 0) {
  std::istringstream lines(output);
  std::string line;
  const std::string prefix = "report " + name + " ";
  while (std::getline(lines, line)) {
    // n is counted down only on matching lines, because the prefix test short-circuits first. So n
    // = 2 skips two matches and returns the third.
    if (!line.starts_with(prefix) || n-- > 0) continue;
    // The body must be a JSON string; parse or get throws on anything else.
    return nlohmann::json::parse(line.substr(prefix.size())).get<std::string>();
  }
  return std::nullopt;
}

}  // namespace

PageServer::PageServer(const std::filesystem::path& folder, int port) {
  std::vector<std::string> arguments{"-u", VELMORA_PAGE_SERVER_SCRIPT, folder.string(), VELMORA_SHARED_PAGE_SCRIPTS};
  // A port of 0 leaves the argument out, so the script chooses the port.
  if (port != 0) arguments.push_back(std::to_string(port));
  process_ = std::make_unique<BackgroundProcess>("python3", std::move(arguments));
  // Waiting for "\n" waits for the first whole line, the port announcement.
  if (!process_->wait_for_output("\n", wait_limit))
    throw std::runtime_error("the page server did not start: " + process_->standard_error());
  std::istringstream first(process_->standard_output());
  std::string word;
  // "port 8123\n" gives word "port" and port_ 8123. A failed number read stores 0, which the check
  // below rejects.
  first >> word >> port_;
  if (word != "port" || port_ <= 0) throw std::runtime_error("the page server gave no port");
}

std::string PageServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

std::optional<std::string> PageServer::wait_for_report(const std::string& name, std::chrono::milliseconds timeout) {
  return wait_for_nth_report(name, 0, timeout);
}

std::optional<std::string> PageServer::wait_for_nth_report(const std::string& name, std::size_t n,
                                                           std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (auto found = find_report(process_->complete_lines(), name, n)) return found;
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool PageServer::has_report(const std::string& name) const {
  return find_report(process_->complete_lines(), name).has_value();
}

std::vector<std::string> PageServer::casement_headers_seen() const {
  std::vector<std::string> seen;
  std::istringstream lines(process_->complete_lines());
  const std::string prefix = "casement-header ";
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with(prefix)) seen.push_back(line.substr(prefix.size()));
  return seen;
}

}  // namespace velmora::test_support::webview
