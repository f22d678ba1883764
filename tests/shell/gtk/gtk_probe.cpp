// A small program on the GTK runtime for the web-view tests: what it sees
// goes to standard output as lines the tests read.
//
//   gtk_probe window <url> [--refuse-first-call] [--data <folder>] [--max <width>x<height>]
//                                                 one main window on <url>
//   gtk_probe asset-page                          the window on the asset scheme
//   gtk_probe proxy                               events sent from another thread, then exit
//   gtk_probe off-main-thread                     the runtime made on another thread
//   gtk_probe fail-in-callback <fatal|exception>  a failure thrown out of the run callback
//   gtk_probe fail-in-menu <fatal|exception>      a failure while a menu item's click is handled

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "velmora/platform/fatal_stop.hpp"
#include "velmora/platform/process_exit.hpp"
#include "velmora/shell/bridge/call_script.hpp"
#include "velmora/shell/gtk/gtk_runtime.hpp"
#include "velmora/shell/gtk/menu_event_handler.hpp"
#include "velmora/shell/protocol/wire_names.hpp"
#include "velmora/shell/runtime/runtime_menus.hpp"

namespace {

using namespace velmora;
using namespace velmora::shell;

// Kept from main because probe_main, run through run_catching_fatal_stop, takes no arguments.
int g_argc = 0;
char** g_argv = nullptr;

// Flushes every line at once, so a test reading the pipe sees it even when the process ends
// abruptly right after.
void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The test icon: a 32x32 picture whose top-left pixel is pure red.
shell::runtime::RgbaImage probe_icon() {
  // Four bytes per pixel in RGBA order; pixel i's bytes sit at i*4 to i*4+3. Only i = 0 gets (255,
  // 0, 0) and every other pixel gets (40, 160, 90), all fully opaque.
  shell::runtime::RgbaImage icon{32, 32, std::vector<std::uint8_t>(32 * 32 * 4)};
  for (std::size_t i = 0; i < 32 * 32; ++i) {
    icon.rgba[i * 4 + 0] = static_cast<std::uint8_t>(i == 0 ? 255 : 40);
    icon.rgba[i * 4 + 1] = static_cast<std::uint8_t>(i == 0 ? 0 : 160);
    icon.rgba[i * 4 + 2] = static_cast<std::uint8_t>(i == 0 ? 0 : 90);
    icon.rgba[i * 4 + 3] = 255;
  }
  return icon;
}

// Sets the content type and reply status and leaves the numeric status at IpcResponse's default.
shell::runtime::IpcResponse json_reply(const nlohmann::json& body) {
  shell::runtime::IpcResponse response;
  response.content_type = "application/json";
  response.reply_status = "ok";
  std::string text = body.dump();
  response.body.assign(text.begin(), text.end());
  return response;
}

// Header names are lowercased so the tests can look them up in one case; two names that differ
// only in case keep the later value.
nlohmann::json describe(const shell::runtime::IpcRequest& request, const std::vector<std::uint8_t>& body) {
  nlohmann::json headers = nlohmann::json::object();
  for (const auto& h : request.headers) {
    std::string name(h.name);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    headers[name] = h.value;
  }
  return {{"method", request.method},
          {"path", request.path},
          {"headers", headers},
          {"body", std::string(body.begin(), body.end())},
          {"webview", request.webview_label}};
}

// Answers preflights, and echoes a POST's body; with `refuse_first`, the
// first POST goes unanswered so the page falls back to the message channel.
shell::runtime::IpcHandler probe_handler(bool refuse_first) {
  // refused lives in the mutable lambda, so each handler made here refuses at most its own first
  // POST.
  return [refuse_first, refused = false](
             const shell::runtime::IpcRequest& request,
             const shell::runtime::IpcBodyReader& read_body) mutable -> std::optional<shell::runtime::IpcResponse> {
    // Preflights are answered before any body is read, allowing POST and any header.
    if (request.method == "OPTIONS") {
      shell::runtime::IpcResponse response;
      response.headers = {{"Access-Control-Allow-Methods", "POST, OPTIONS"}, {"Access-Control-Allow-Headers", "*"}};
      return response;
    }
    const auto body = read_body();
    // An unreadable body is reported and left unanswered.
    if (!body) {
      say("unread " + body.error());
      return std::nullopt;
    }
    const std::vector<std::uint8_t>& bytes = *body;
    say("request " + describe(request, bytes).dump());
    // The refused call has already been printed above, so the test sees it arrive before the page
    // falls back.
    if (refuse_first && !refused) {
      refused = true;
      return std::nullopt;
    }
    // Parsing with exceptions off means a body that is not JSON yields a discarded value instead
    // of throwing inside the handler.
    return json_reply({{"echo", nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false)}});
  };
}

// The bridge's marks of the probe's own calls.
constexpr std::string_view probe_invoke_key = "probe-invoke-key";
// Given both to the runtime settings and to the page's call script, so the two sides use the same
// guard.
constexpr std::string_view probe_body_guard = "probe-body-guard";

shell::runtime::RuntimeSettings probe_settings() {
  shell::runtime::RuntimeSettings settings;
  settings.body_guard = probe_body_guard;
  return settings;
}

shell::runtime::WindowSpec main_window(std::string url, bool refuse_first) {
  shell::runtime::WindowSpec spec;
  spec.label = "main";
  spec.title = "Velmora！";
  spec.inner_size = {1200, 800};
  spec.min_inner_size = shell::runtime::LogicalSize{960, 640};
  spec.icon = probe_icon();
  spec.webview.label = "main";
  spec.webview.url = std::move(url);
  // Each window spec gets a fresh handler, so the refuse-first state belongs to that window alone.
  spec.webview.ipc_handler = probe_handler(refuse_first);
  // The page bridge the program gives its pages.
  spec.webview.init_scripts.push_back(
      shell::bridge::render_call_script({.message_processing_script = shell::bridge::message_processing_script(),
                                         .os_name = "linux",
                                         .channel_fetch_key = shell::protocol::channel_fetch_key,
                                         .invoke_key = probe_invoke_key,
                                         .body_guard = probe_body_guard}));
  return spec;
}

// One overload per WindowEventKind alternative; std::visit will not compile if one is missing. A
// resize reads, for example, "resized 1200x800".
std::string event_name(const shell::runtime::WindowEventKind& kind) {
  struct {
    std::string operator()(const shell::runtime::WindowCloseRequested&) { return "close-requested"; }
    std::string operator()(const shell::runtime::WindowDestroyed&) { return "destroyed"; }
    std::string operator()(const shell::runtime::WindowResized& e) {
      return "resized " + std::to_string(e.size.width) + "x" + std::to_string(e.size.height);
    }
    std::string operator()(const shell::runtime::WindowMoved&) { return "moved"; }
    std::string operator()(const shell::runtime::WindowFocusChanged& e) { return e.focused ? "focused" : "blurred"; }
    std::string operator()(const shell::runtime::WindowScaleFactorChanged&) { return "scale-changed"; }
    std::string operator()(const shell::runtime::WindowFileDrag&) { return "file-drag"; }
    std::string operator()(const shell::runtime::WindowThemeChanged&) { return "theme-changed"; }
  } name;
  return std::visit(name, kind);
}

// Prints every run event; `on_ready` creates the windows.
shell::runtime::RunCallback printing_callback(std::function<void(shell::runtime::Runtime&)> on_ready) {
  // Windows are made only when the ready event arrives; every other known event is printed as one
  // line. A user event's value must hold an int, or any_cast throws.
  return [on_ready = std::move(on_ready)](shell::runtime::Runtime& runtime, shell::runtime::RunEvent& event) {
    if (std::holds_alternative<shell::runtime::ReadyEvent>(event)) {
      say("ready");
      on_ready(runtime);
    } else if (auto* w = std::get_if<shell::runtime::WindowEvent>(&event)) {
      say("window " + w->label + " " + event_name(w->kind));
    } else if (auto* m = std::get_if<shell::runtime::MenuEvent>(&event)) {
      say("menu " + m->id);
    } else if (auto* u = std::get_if<shell::runtime::UserEvent>(&event)) {
      say("user " + std::to_string(std::any_cast<int>(u->value)));
    } else if (auto* e = std::get_if<shell::runtime::ExitEvent>(&event)) {
      say("exit " + std::to_string(e->code));
    }
  };
}

// A failed creation becomes a fatal stop carrying the runtime's message.
void must_create(shell::runtime::Runtime& runtime, shell::runtime::WindowSpec spec) {
  if (auto created = runtime.create_window(std::move(spec)); !created)
    platform::fatal_stop("window not created: " + created.error().message);
}

// X11 keysym of "x": the key the hook swallows.
constexpr std::uint32_t swallowed_key = 0x78;

void run_window() {
  // probe_main only calls this with at least three arguments, so argv[2] is the URL.
  std::string url = g_argv[2];
  bool refuse_first = false;
  std::filesystem::path data_directory;
  std::optional<shell::runtime::LogicalSize> max_size;
  // Options may come in any order and unknown ones are ignored; --data and --max consume the next
  // argument when there is one.
  for (int i = 3; i < g_argc; ++i) {
    if (std::strcmp(g_argv[i], "--refuse-first-call") == 0) refuse_first = true;
    if (std::strcmp(g_argv[i], "--data") == 0 && i + 1 < g_argc) data_directory = g_argv[++i];
    unsigned width = 0, height = 0;
    // The value after --max is consumed even if it does not read as <width>x<height>, and max_size
    // then stays unset. For example, "800" matches the first %u but has no "x", so sscanf returns
    // 1.
    if (std::strcmp(g_argv[i], "--max") == 0 && i + 1 < g_argc &&
        std::sscanf(g_argv[++i], "%ux%u", &width, &height) == 2)
      max_size = shell::runtime::LogicalSize{width, height};
  }
  shell::runtime::RuntimeSettings settings = probe_settings();
  settings.key_press_hook = [](const shell::runtime::KeyPress& press) {
    // Returning true swallows the key: only the X11 "x" keysym, logged with its window's label.
    if (press.keysym != swallowed_key) return false;
    say("hook swallowed x in " + press.window_label);
    return true;
  };
  auto runtime = gtk::create_gtk_runtime(std::move(settings));
  runtime->run(printing_callback([&](shell::runtime::Runtime& rt) {
    shell::runtime::WindowSpec spec = main_window(url, refuse_first);
    // An empty data directory and an unset maximum are passed through when those options were
    // absent.
    spec.webview.data_directory = data_directory;
    spec.max_inner_size = max_size;
    must_create(rt, std::move(spec));
  }));
}

void run_asset_page() {
  auto runtime = gtk::create_gtk_runtime(probe_settings());
  runtime->run(printing_callback([](shell::runtime::Runtime& rt) {
    shell::runtime::WindowSpec spec = main_window("casement://localhost/index.html", false);
    // Serves the same small page for every path, after logging the path; the page calls invoke
    // through the bridge's internals with 'asset-call'.
    spec.webview.asset_handler = [](const std::string& path) {
      say("asset " + path);
      shell::runtime::IpcResponse response;
      response.content_type = "text/html";
      std::string page = "<!doctype html><script>window.__CASEMENT_INTERNALS__.invoke('asset-call');</script>";
      response.body.assign(page.begin(), page.end());
      return response;
    };
    must_create(rt, std::move(spec));
  }));
}

void run_proxy() {
  // Created first, so the install below comes after the runtime's own, and its return value,
  // printed as "kept" or "discarded", is what the test reads.
  auto runtime = gtk::create_gtk_runtime({});
  // The runtime installed the process's handler; this one must not replace it.
  say(std::string("second install ") +
      (gtk::install_menu_event_handler([](const std::string&) {}) ? "kept" : "discarded"));
  shell::runtime::EventLoopProxy proxy = runtime->proxy();
  std::thread sender;
  runtime->run(printing_callback([&](shell::runtime::Runtime& rt) {
    must_create(rt, main_window("about:blank", false));
    // A second thread, with its own copy of the proxy, sends user event 7, a menu activation for
    // "item-1" and an exit request with code 0, in that order. It is detached, so nothing waits
    // for it.
    sender = std::thread([proxy]() mutable {
      proxy.send_user_event(shell::runtime::UserEvent{7});
      gtk::notify_menu_item_activated("item-1");
      proxy.request_exit(0);
    });
    sender.detach();
  }));
}

void run_off_main_thread() {
  // Creates the runtime on a thread other than the main one; a fatal stop there exits the process
  // with the fatal code straight from that thread, and success is announced.
  std::thread other([] {
    try {
      auto runtime = gtk::create_gtk_runtime({});
      say("created off the main thread");
    } catch (platform::FatalStop&) {
      platform::exit_process(platform::fatal_exit_code);
    }
  });
  other.join();
}

void run_fail_in_callback() {
  bool fatal = std::string_view(g_argv[2]) == "fatal";
  auto runtime = gtk::create_gtk_runtime({});
  shell::runtime::EventLoopProxy proxy = runtime->proxy();
  // Queues user events 1 and 2 from the ready callback, so event 2 is still pending when the
  // handling of event 1 fails.
  auto print = printing_callback([&](shell::runtime::Runtime& rt) {
    must_create(rt, main_window("about:blank", false));
    proxy.send_user_event(shell::runtime::UserEvent{1});
    proxy.send_user_event(shell::runtime::UserEvent{2});
  });
  runtime->run([&, print](shell::runtime::Runtime& rt, shell::runtime::RunEvent& event) mutable {
    print(rt, event);
    // Each event is printed before the check, so "user 1" appears before the failure.
    if (auto* u = std::get_if<shell::runtime::UserEvent>(&event); u && std::any_cast<int>(u->value) == 1) {
      if (fatal) platform::fatal_stop("probe failure in the run callback");
      throw std::runtime_error("probe exception in the run callback");
    }
  });
}

// The process's menu handler, installed before the runtime's own: it asks
// the loop to end with 0, then fails, so only a loop that heard of the
// failure ends with 101.
void run_fail_in_menu() {
  bool fatal = std::string_view(g_argv[2]) == "fatal";
  // Static, so the handler, installed before the runtime exists and capturing only fatal, can
  // reach the proxy assigned once the runtime is made.
  static std::optional<shell::runtime::EventLoopProxy> exit_proxy;
  gtk::install_menu_event_handler([fatal](const std::string& id) {
    say("menu handler " + id);
    // Asks for exit code 0 before failing, so any other exit status comes from the loop learning
    // of the failure.
    exit_proxy->request_exit(0);
    if (fatal) platform::fatal_stop("probe failure in the menu handler");
    throw std::runtime_error("probe exception in the menu handler");
  });
  // Created after the install, so the runtime's own handler comes second.
  auto runtime = gtk::create_gtk_runtime({});
  exit_proxy = runtime->proxy();
  runtime->run(printing_callback([](shell::runtime::Runtime& rt) {
    must_create(rt, main_window("about:blank", false));
    shell::runtime::NativeMenu menu;
    shell::runtime::NativeMenuItem item;
    item.id = "failing";
    item.text = "Fail";
    menu.items.push_back(std::move(item));
    // A menu that cannot be attached is a fatal stop; "menu shown" tells the test it can now click
    // "Fail".
    if (auto shown = rt.menus().set_window_menu("main", menu); !shown) platform::fatal_stop(shown.error().message);
    say("menu shown");
  }));
}

void probe_main() {
  // Modes that read argv[2] demand a third argument; anything else is reported on standard error
  // with exit code 2.
  std::string_view mode = g_argc > 1 ? g_argv[1] : "";
  if (mode == "window" && g_argc > 2) return run_window();
  if (mode == "asset-page") return run_asset_page();
  if (mode == "proxy") return run_proxy();
  if (mode == "off-main-thread") return run_off_main_thread();
  if (mode == "fail-in-callback" && g_argc > 2) return run_fail_in_callback();
  if (mode == "fail-in-menu" && g_argc > 2) return run_fail_in_menu();
  std::fprintf(stderr, "unknown mode\n");
  platform::exit_process(2);
}

}  // namespace

int main(int argc, char** argv) {
  g_argc = argc;
  g_argv = argv;
  // Its result becomes the process exit status.
  return velmora::platform::run_catching_fatal_stop(&probe_main);
}
