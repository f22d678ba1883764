#pragma once
// The window machinery the shell runs on: the event loop of the main thread,
// its proxy, and the windows with their web views. The backend behind it is
// the only code that sees the toolkit.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "velmora/base/message_error.hpp"
#include "velmora/shell/runtime/runtime_events.hpp"
#include "velmora/shell/runtime/runtime_proxy.hpp"
#include "velmora/shell/runtime/runtime_window_spec.hpp"
#include "velmora/shell/runtime/runtime_windows.hpp"

namespace velmora::shell::runtime {

using RuntimeError = base::MessageError;

enum KeyModifier : std::uint32_t {
  key_modifier_shift = 1u << 0,
  key_modifier_control = 1u << 1,
  key_modifier_alt = 1u << 2,
  key_modifier_super = 1u << 3,
};

struct KeyPress {
  std::string window_label;     // empty when the key went to no window of ours
  std::uint32_t keysym = 0;     // X11 keysym value
  std::uint32_t modifiers = 0;  // KeyModifier bits
};

// Called on the main thread with every key press before the toolkit sees it;
// returning true consumes the press.
using KeyPressHook = std::function<bool(const KeyPress&)>;

struct RuntimeSettings {
  // Off: the runtime may be created on the process's main thread only.
  bool any_thread = false;
  std::optional<Theme> preferred_theme;
  KeyPressHook key_press_hook;
  // The page scripts' mark on a request body that is safe to read, a
  // per-process secret; a runtime given none draws its own.
  std::string body_guard;
};

class Runtime;
class RuntimeMenus;  // runtime_menus.hpp

// Called on the main thread with each run event. A failure thrown out of it
// stops event delivery and is thrown again out of `run` after the dispatch.
using RunCallback = std::function<void(Runtime&, RunEvent&)>;

class Runtime {
 public:
  virtual ~Runtime() = default;

  virtual EventLoopProxy proxy() = 0;

  // Main thread only. Labels are unique among live windows.
  virtual std::expected<void, RuntimeError> create_window(WindowSpec spec) = 0;

  // Runs `script` in the main frame of the web view `webview_label`; the
  // result is not awaited.
  virtual std::expected<void, RuntimeError> evaluate_script(std::string_view webview_label,
                                                            std::string_view script) = 0;

  // The live windows, web views and monitors; lives as long as the runtime.
  virtual WindowSystem& window_system() = 0;

  // Native menu bars and popups; lives as long as the runtime.
  virtual RuntimeMenus& menus() = 0;

  // Runs the loop until it ends, then sends the exit event and ends the
  // process with the loop's exit code. Never returns; a failure caught in the
  // loop leaves it as that failure (a platform::FatalStop whose report is written).
  [[noreturn]] virtual void run(RunCallback callback) = 0;
};

// How the program hands the shell its backend: the shell fills in the
// settings (the menus' key hook among them) and the factory makes the runtime.
using RuntimeFactory = std::function<std::unique_ptr<Runtime>(RuntimeSettings)>;

}  // namespace velmora::shell::runtime
