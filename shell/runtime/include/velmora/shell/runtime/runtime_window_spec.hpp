#pragma once
// Everything the runtime needs to create one window with the one web view
// that fills it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "velmora/shell/runtime/ipc_message.hpp"

namespace velmora::shell::runtime {

enum class Theme { Light, Dark };

// Logical pixels.
struct LogicalSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

struct LogicalPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// 8-bit RGBA, rows top to bottom, width * height * 4 bytes.
struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;
};

// One handler for both roads of a page call: the request's head, and the
// reader of its body. An empty answer means "do not answer": the scheme road
// fails the request at once, the message road drops it.
using IpcHandler = std::function<std::optional<IpcResponse>(const IpcRequest& head, const IpcBodyReader& read_body)>;

// Serves the shell's own asset address: given the path after the host
// ("index.html", "assets/app.js"), the whole response.
using AssetHandler = std::function<IpcResponse(const std::string& path)>;

struct WebViewSpec {
  std::string label;
  std::string url;
  // Injected at document start, main frame only, in this order.
  std::vector<std::string> init_scripts;
  IpcHandler ipc_handler;
  AssetHandler asset_handler;
  // The page's browsing data and cache live below this folder.
  std::filesystem::path data_directory;
};

struct WindowSpec {
  std::string label;
  std::string title;
  LogicalSize inner_size{800, 600};
  std::optional<LogicalSize> min_inner_size;
  std::optional<LogicalSize> max_inner_size;
  bool resizable = true;
  bool decorations = true;
  bool visible = true;
  bool focused = true;
  bool fullscreen = false;
  bool maximized = false;
  bool always_on_top = false;
  std::optional<LogicalPosition> position;  // outer position; wins over `centered`
  bool centered = false;
  std::optional<RgbaImage> icon;
  std::optional<Theme> theme;
  WebViewSpec webview;
};

}  // namespace velmora::shell::runtime
