#pragma once
// The loopback page server: serves one folder on 127.0.0.1, on a free port
// the system picks, so that runs side by side never meet; pages report
// results by POSTing to "/report/<name>" through the shared report() of
// "/test-support/report.js", and the test reads them here.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "velmora/test_support/webview/background_process.hpp"
#include "velmora/test_support/webview/wait_limit.hpp"

namespace velmora::test_support::webview {

class PageServer {
 public:
  // On a free port, or on `port` (where a server stopped before was).
  explicit PageServer(const std::filesystem::path& folder, int port = 0);

  int port() const { return port_; }
  std::string url(const std::string& path) const;  // "http://127.0.0.1:N/" + path

  // The body of the first report named `name`; empty after `timeout`.
  std::optional<std::string> wait_for_report(const std::string& name, std::chrono::milliseconds timeout = wait_limit);
  // The body of report number `n` (from 0) named `name`: what each new
  // document of a page that reports under one name sent.
  std::optional<std::string> wait_for_nth_report(const std::string& name, std::size_t n,
                                                 std::chrono::milliseconds timeout = wait_limit);
  // Whether a report named `name` has arrived so far.
  bool has_report(const std::string& name) const;
  // "<method> <path> <name>" of every header named "Casement-..." that a
  // request to this server carried so far.
  std::vector<std::string> casement_headers_seen() const;

 private:
  std::unique_ptr<BackgroundProcess> process_;
  int port_ = 0;
};

}  // namespace velmora::test_support::webview
