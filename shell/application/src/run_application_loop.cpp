/*
 * Hands the application to the runtime's event loop and turns each run event into the shell's
 * reactions. On the ready event it creates the configured windows, prepares the asset set and runs
 * the setup hook once. Window events go to the page listeners, and a destroyed window's web views
 * lose their resources. Every event is then passed to each group as a coarse app-run event. The
 * application moves into a shared pointer held by the run callback, while the manager is read out
 * before that move.
 */
#include "velmora/shell/application/run_application_loop.hpp"

#include <fmt/format.h>

#include <utility>

#include "velmora/platform/fatal_stop.hpp"
#include "velmora/shell/application/window_creation.hpp"
#include "velmora/shell/application/window_events.hpp"

namespace velmora::shell::application {

namespace {

[[noreturn]] void fail_setup(std::string_view description) {
  platform::fatal_stop(fmt::format("Failed to setup app: {}", description));
}

// Windows come first, then the asset set, then the hook; a window that fails to open or a hook
// that returns an error stops the process.
void on_ready(Application& application) {
  application.set_up = true;
  auto& manager = *application.manager;
  for (const auto& definition : manager.config.appSettings.windowList) {
    if (!definition.create) continue;
    if (auto created = create_configured_window(definition, manager); !created) {
      fail_setup(created.error().describe());
    }
  }
  manager.asset_set->prepare(application);
  // std::exchange empties the hook before calling it, so a repeated ready event cannot run it a
  // second time.
  if (auto setup = std::exchange(application.setup, nullptr)) {
    if (auto done = setup(application); !done) {
      fail_setup(fmt::format("error encountered during setup hook: {}", done.error()));
    }
  }
}

// Only menu activation carries an id; every event other than ready, menu or exit becomes Other.
groups::AppRunEvent group_event_for(const runtime::RunEvent& event) {
  if (std::holds_alternative<runtime::ReadyEvent>(event))
    return {.kind = groups::AppRunEvent::Kind::Ready, .menu_item_id = {}};
  if (const auto* menu = std::get_if<runtime::MenuEvent>(&event)) {
    return {.kind = groups::AppRunEvent::Kind::MenuActivated, .menu_item_id = menu->id};
  }
  if (std::holds_alternative<runtime::ExitEvent>(event))
    return {.kind = groups::AppRunEvent::Kind::Exit, .menu_item_id = {}};
  return {.kind = groups::AppRunEvent::Kind::Other, .menu_item_id = {}};
}

// A destroyed window's web views take their images and menus with them.
void forget_window(ApplicationManager& manager, const std::string& window_label) {
  // Resources are dropped through the web-view-to-window pairs while the window's record still
  // exists; the record itself goes last.
  for (const auto& [webview, window] : manager.windows.webviews()) {
    if (window == window_label) manager.resources.remove(webview);
  }
  manager.windows.remove_window(window_label);
}

void tell_groups(ApplicationManager& manager, const runtime::RunEvent& event) {
  const groups::AppRunEvent group_event = group_event_for(event);
  for (const auto& name : manager.groups.names()) {
    if (auto group = manager.groups.find(name)) group->on_run_event(group_event);
  }
}

}  // namespace

void run_application_loop(Application application) {
  application.main_thread->record(std::this_thread::get_id());
  // A missing runtime stops the process before any state moves.
  std::unique_ptr<runtime::Runtime> runtime = std::move(application.runtime);
  if (!runtime) platform::fatal_stop("a value that had to be present was absent: the runtime");

  // Taken before `application` is moved away below.
  auto manager = application.manager;
  runtime::Runtime& loop = *runtime;
  // The run callback owns the application from here on.
  auto owned = std::make_shared<Application>(std::move(application));
  loop.run([owned, manager](runtime::Runtime&, runtime::RunEvent& event) {
    // A ready event runs on_ready and then reaches the groups. Window events reach the page
    // listeners before a destroyed window is forgotten, and the groups hear every event last.
    if (std::holds_alternative<runtime::ReadyEvent>(event)) on_ready(*owned);
    if (const auto* window = std::get_if<runtime::WindowEvent>(&event)) {
      raise_window_event(*manager, *window);
      if (std::holds_alternative<runtime::WindowDestroyed>(window->kind)) forget_window(*manager, window->label);
    }
    tell_groups(*manager, event);
  });
  // run() ends the process; the call through the interface hides that.
  std::unreachable();
}

}  // namespace velmora::shell::application
