#pragma once
// A Wayland compositor of the test's own: weston on its headless backend
// (an output of 1920x1080, no input) without the machine's configuration,
// its socket in a runtime folder of its own, so that compositors side by
// side never meet. Its desktop shell draws no title bars: GTK draws its
// windows' own, with their shadows.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "velmora/test_support/webview/background_process.hpp"
#include "velmora/test_support/webview/scratch_folder.hpp"

namespace velmora::test_support::webview {

class WaylandCompositor {
 public:
  WaylandCompositor();

  // What a program needs to show its windows here and nowhere else (no
  // X display), and the web-view settings a test run needs.
  std::vector<std::pair<std::string, std::string>> environment() const;

  // Kills the compositor, as a display that goes away under its clients.
  void kill();

 private:
  ScratchFolder runtime_folder_{"wayland"};
  std::unique_ptr<BackgroundProcess> server_;
};

// The whole-number arguments of the last request `request` ("xdg_toplevel.
// set_min_size") among the ones a client with WAYLAND_DEBUG=1 wrote to
// `log`, its standard error.
std::optional<std::vector<int>> last_request(const std::string& log, const std::string& request);

}  // namespace velmora::test_support::webview
