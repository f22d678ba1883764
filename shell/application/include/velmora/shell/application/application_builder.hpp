#pragma once
// How the application is to be built: the shell's default settings, of which
// the program changes only the setup step.

#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "velmora/shell/bridge/command_call.hpp"
#include "velmora/shell/runtime/ipc_message.hpp"

namespace velmora::shell::application {

class Application;

// Runs once on the ready event; success or the error's description.
using SetupStep = std::function<std::expected<void, std::string>(Application&)>;

// Serves a call whose key names no host-operation group. Nothing means "not
// handled"; the caller then answers "Command {} not found".
using InvokeHandler = std::function<std::optional<bridge::CommandOutcome>(const bridge::CommandCall&)>;

struct ApplicationBuilder {
  std::string invoke_key;   // drawn once per process
  std::string body_guard;   // drawn once per process: the runtime reads a body by it
  std::string call_script;  // rendered once, with the invoke key and the body guard in it
  InvokeHandler invoke_handler;
  SetupStep setup;

  // Draws the invoke key and the body guard and renders the call script. A template that does
  // not render is a fatal stop.
  static ApplicationBuilder with_default_settings();

  // Replaces the setup step; nothing else changes.
  void set_setup_step(SetupStep step) { setup = std::move(step); }
};

}  // namespace velmora::shell::application
