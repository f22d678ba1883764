/*
 * Runs the GTK 3 and WebKitGTK event loop behind the runtime interface. It creates windows with
 * web views, turns toolkit signals into run events for the application's callback, and serves the
 * page bridge over custom URI schemes and a script message channel. Each window's parts live in a
 * shared WindowRecord held in windows_, and the toolkit callbacks find their record again by
 * widget, web view or content manager. Messages posted through proxies wait in a loop channel
 * until drain_channel handles them on the loop. After failure_ records a failure, delivery stops
 * and run rethrows it; otherwise run ends the process once an exit code is set, either by request
 * or when the last window is destroyed.
 */
#include "velmora/shell/gtk/gtk_runtime.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <fmt/format.h>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "content_size_limits.hpp"
#include "display_loss.hpp"
#include "frame_scheme_rule.hpp"
#include "gtk_file_drop.hpp"
#include "gtk_menus.hpp"
#include "gtk_theme.hpp"
#include "gtk_window_control.hpp"
#include "loop_channel.hpp"
#include "loop_failure.hpp"
#include "scheme_request.hpp"
#include "velmora/platform/fatal_stop.hpp"
#include "velmora/platform/main_thread.hpp"
#include "velmora/platform/process_exit.hpp"
#include "velmora/shell/bridge/channel_message.hpp"
#include "velmora/shell/bridge/invoke_key.hpp"
#include "velmora/shell/gtk/channel_message.hpp"
#include "velmora/shell/gtk/menu_event_handler.hpp"
#include "velmora/shell/protocol/wire_names.hpp"
#include "web_view_builder.hpp"
#include "web_view_recovery.hpp"
#include "window_builder.hpp"

namespace velmora::shell::gtk {
namespace {

// Everything one window owns. It is held by shared_ptr so that a callback serving a web view call
// can keep it alive after on_destroy has removed it from windows_.
struct WindowRecord {
  std::string label;
  GtkWindow* window = nullptr;
  WebKitWebView* web_view = nullptr;
  GtkBox* column = nullptr;  // menu bar above, web view below
  WebKitUserContentManager* content = nullptr;
  // Unique among live windows, which create_window checks; evaluate_script and the window system
  // look web views up by this label.
  std::string webview_label;
  runtime::IpcHandler ipc_handler;
  runtime::AssetHandler asset_handler;
  // The last size and position reported, in physical pixels. on_configure sends a resize or move
  // event only when the new value differs from these.
  std::optional<runtime::PhysicalSize> last_size;
  std::optional<runtime::PhysicalPosition> last_position;
  // What the window system answers for this window and its web view.
  std::unique_ptr<GtkWindowControl> control;
  std::unique_ptr<GtkWebViewControl> webview_control;
  std::unique_ptr<WebViewRecovery> recovery;
};

// The answer for asset requests in windows that have no asset handler.
runtime::IpcResponse not_found_response() {
  runtime::IpcResponse response;
  response.status = 404;
  response.content_type = "text/plain";
  static constexpr std::string_view text = "not found";
  response.body.assign(text.begin(), text.end());
  return response;
}

// Maps GDK modifier bits to the runtime's flags, and either GDK_SUPER_MASK or GDK_MOD4_MASK sets
// super. For example, Ctrl+Shift gives shift | control.
std::uint32_t modifiers_of(guint state) {
  std::uint32_t out = 0;
  if (state & GDK_SHIFT_MASK) out |= runtime::key_modifier_shift;
  if (state & GDK_CONTROL_MASK) out |= runtime::key_modifier_control;
  if (state & GDK_MOD1_MASK) out |= runtime::key_modifier_alt;
  if (state & (GDK_SUPER_MASK | GDK_MOD4_MASK)) out |= runtime::key_modifier_super;
  return out;
}

class GtkRuntime final : public runtime::Runtime {
 public:
  explicit GtkRuntime(runtime::RuntimeSettings settings);
  // The runtime normally lives until the process ends; one dropped earlier
  // stops taking events and messages.
  ~GtkRuntime() override {
    // Closing the channel first means later sends from proxies are dropped. The GDK handler is
    // then reset to GTK's own dispatch, so GDK stops calling on_gdk_event with this runtime once
    // it is gone.
    channel_->close();
    gdk_event_handler_set([](GdkEvent* event, gpointer) { gtk_main_do_event(event); }, nullptr, nullptr);
  }

  // Every proxy shares channel_, so a message sent through it is handled later by drain_channel on
  // the loop.
  runtime::EventLoopProxy proxy() override { return runtime::EventLoopProxy(channel_); }
  std::expected<void, runtime::RuntimeError> create_window(runtime::WindowSpec spec) override;
  std::expected<void, runtime::RuntimeError> evaluate_script(std::string_view webview_label,
                                                             std::string_view script) override;
  runtime::WindowSystem& window_system() override { return window_system_; }
  runtime::RuntimeMenus& menus() override { return menus_; }
  [[noreturn]] void run(runtime::RunCallback callback) override;

 private:
  void deliver(runtime::RunEvent& event);
  void deliver_window_event(const WindowRecord& record, runtime::WindowEventKind kind);
  void deliver_window_event(const std::string& label, runtime::WindowEventKind kind);
  void drain_channel();
  // The web context of the web views whose data lives below `data_directory`,
  // and the content rule they all take.
  struct WebContext {
    WebKitWebContext* context = nullptr;
    std::unique_ptr<FrameSchemeRule> frame_scheme_rule;
  };
  WebContext& web_context_for(const std::filesystem::path& data_directory);
  void connect_signals(WindowRecord& record);

  WindowRecord* find_window(GtkWidget* window);
  // Held while a call from the web view is served: the window may close meanwhile.
  std::shared_ptr<WindowRecord> find_by_view(WebKitWebView* view);
  std::shared_ptr<WindowRecord> find_by_content(WebKitUserContentManager* content);

  // Toolkit callbacks: each runs its body through failure_.guard.
  static void on_gdk_event(GdkEvent* event, gpointer self);
  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self);
  static gboolean on_channel_message(WebKitUserContentManager* content, JSCValue* message,
                                     WebKitScriptMessageReply* reply, gpointer self);
  static gboolean on_delete(GtkWidget* window, GdkEvent* event, gpointer self);
  static void on_destroy(GtkWidget* window, gpointer self);
  static gboolean on_configure(GtkWidget* window, GdkEvent* event, gpointer self);
  static gboolean on_focus_in(GtkWidget* window, GdkEvent* event, gpointer self);
  static gboolean on_focus_out(GtkWidget* window, GdkEvent* event, gpointer self);
  static void on_scale_factor(GObject* window, GParamSpec* spec, gpointer self);

  void handle_scheme_request(WebKitURISchemeRequest* request);
  void handle_channel_message(WindowRecord& record, JSCValue* message, WebKitScriptMessageReply* reply);

  runtime::RuntimeSettings settings_;
  // The page bridge's mark on the calls it builds itself, whose bodies are safe to read.
  const std::string body_guard_ = settings_.body_guard.empty() ? bridge::draw_invoke_key() : settings_.body_guard;
  LoopFailure failure_;
  std::unique_ptr<DisplayLossWatch> display_watch_;
  // Shared with every EventLoopProxy, and closed both in run before the exit event and in the
  // destructor.
  std::shared_ptr<GLibLoopChannel> channel_;
  std::vector<std::shared_ptr<WindowRecord>> windows_;
  // One WebKit context for each data directory. The cache lets windows with the same directory
  // share a context, and its scheme handlers are registered only once.
  std::map<std::filesystem::path, WebContext> web_contexts_;
  runtime::RunCallback callback_;
  // Set by an exit request or when the last window is destroyed; the loop in run ends as soon as
  // this holds a value.
  std::optional<int> exit_code_;
  // Builds the live list from windows_ on every call, so the window system never keeps its own
  // copy of the window set.
  GtkWindowSystem window_system_{[this] {
    std::vector<LiveWindow> live;
    for (const auto& w : windows_) live.push_back({w->label, w->webview_label, *w->control, *w->webview_control});
    return live;
  }};
  std::unique_ptr<ThemeWatcher> theme_watcher_;
  // Menus look up a window's host widgets by label on each call. The exit action posts an exit
  // request with code 0 through the proxy instead of leaving the loop directly.
  GtkMenus menus_{MenuHosts{.find = [this](std::string_view label) -> std::optional<MenuHost> {
                              for (const auto& w : windows_)
                                if (w->label == label) return MenuHost{w->window, w->column, w->web_view};
                              return std::nullopt;
                            },
                            .labels =
                                [this] {
                                  std::vector<std::string> labels;
                                  for (const auto& w : windows_) labels.push_back(w->label);
                                  return labels;
                                }},
                  [this] { proxy().request_exit(0); }, failure_};
};

GtkRuntime::GtkRuntime(runtime::RuntimeSettings settings) : settings_(std::move(settings)) {
  // Unless any_thread is set, the runtime must be built on the main thread; create_window and
  // evaluate_script make the same check.
  if (!settings_.any_thread && !platform::is_main_thread()) {
    platform::fatal_stop(
        "Initializing the event loop outside of the main thread is a significant "
        "cross-platform compatibility hazard. If you really need to create the event loop on "
        "another thread, turn on the runtime's any-thread option (`RuntimeSettings::any_thread`).");
  }
  // Without a display nothing can proceed, so construction stops the process.
  if (!gtk_init_check(nullptr, nullptr)) platform::fatal_stop("failed to initialize GTK: no display");
  display_watch_ = std::make_unique<DisplayLossWatch>(failure_);

  // No DPI-awareness step: GTK gives every window the scale factor of its
  // monitor by itself and reports changes per window.

  // The message hook: every event passes here before GTK handles it, so
  // key presses reach the hook first.
  gdk_event_handler_set(&GtkRuntime::on_gdk_event, this, nullptr);

  // Only a configured preference is written; otherwise the desktop's own setting stays in force.
  if (settings_.preferred_theme) {
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
                 *settings_.preferred_theme == runtime::Theme::Dark ? TRUE : FALSE, nullptr);
  }

  // Gives the channel drain_channel as the callback that handles its queued messages.
  channel_ = std::make_shared<GLibLoopChannel>([this] { drain_channel(); });

  // GTK 3 has one light or dark preference for the application: every
  // window hears its change.
  theme_watcher_ = std::make_unique<ThemeWatcher>([this](runtime::Theme theme) {
    // Labels are copied first because a handler may create or close windows while the event is
    // being delivered, and each delivery looks its window up again by label.
    std::vector<std::string> labels = window_system_.window_labels();
    for (const auto& label : labels) deliver_window_event(label, runtime::WindowThemeChanged{theme});
  });

  // Process-wide; a send after the loop has ended is dropped.
  install_menu_event_handler([proxy = runtime::EventLoopProxy(channel_)](const std::string& id) mutable {
    proxy.send_menu_event(runtime::MenuEvent{id});
  });

  // No device-input filter: GTK delivers keyboard and pointer input to the
  // focused window only, so the application never sees background input.
}

// Does nothing before run sets callback_ or after a failure. A throw from the callback is recorded
// by failure_ and rethrown from run.
void GtkRuntime::deliver(runtime::RunEvent& event) {
  if (failure_.failed() || !callback_) return;
  failure_.guard([&] { callback_(*this, event); });
}

void GtkRuntime::deliver_window_event(const WindowRecord& record, runtime::WindowEventKind kind) {
  runtime::RunEvent event = runtime::WindowEvent{record.label, std::move(kind)};
  deliver(event);
}

// By label: the window may be gone by the time its event is delivered.
void GtkRuntime::deliver_window_event(const std::string& label, runtime::WindowEventKind kind) {
  // A label that matches no window drops the event silently.
  for (const auto& w : windows_) {
    if (w->label != label) continue;
    deliver_window_event(*w, std::move(kind));
    return;
  }
}

// Takes every queued message at once and handles them in order. Once a failure or an exit code is
// recorded, the rest of that batch is dropped. For example, with [user, exit 3, user] the first
// user event is delivered, exit_code_ becomes 3 and the last message is discarded.
void GtkRuntime::drain_channel() {
  failure_.guard([&] {
    for (runtime::LoopMessage& message : channel_->take_all()) {
      if (failure_.failed() || exit_code_) return;
      if (auto* user = std::get_if<runtime::UserEvent>(&message)) {
        runtime::RunEvent event = std::move(*user);
        deliver(event);
      } else if (auto* menu = std::get_if<runtime::MenuEvent>(&message)) {
        runtime::RunEvent event = std::move(*menu);
        deliver(event);
      } else if (auto* work = std::get_if<runtime::MainThreadWork>(&message)) {
        // Work runs directly rather than through deliver, so it does not depend on callback_ being
        // set. An empty function is skipped.
        if (work->work) work->work();
      } else if (auto* exit = std::get_if<runtime::ExitRequest>(&message)) {
        exit_code_ = exit->code;
      }
    }
  });
}

// Returns the cached context for this directory, or builds one and registers the ipc and asset
// schemes on it with this runtime as their data.
GtkRuntime::WebContext& GtkRuntime::web_context_for(const std::filesystem::path& data_directory) {
  auto found = web_contexts_.find(data_directory);
  if (found != web_contexts_.end()) return found->second;
  WebKitWebContext* context = build_web_context(data_directory);
  for (const char* scheme : {protocol::ipc_scheme, protocol::asset_scheme})
    webkit_web_context_register_uri_scheme(context, scheme, &GtkRuntime::on_scheme_request, this, nullptr);
  // The frame scheme rule is made once per directory; create_window adds it to each window's
  // content manager.
  return web_contexts_.emplace(data_directory, WebContext{context, std::make_unique<FrameSchemeRule>(data_directory)})
      .first->second;
}

// Fails with no side effects when called on the wrong thread or when either label is already
// taken, because these checks run before any widget is built.
std::expected<void, runtime::RuntimeError> GtkRuntime::create_window(runtime::WindowSpec spec) {
  if (!settings_.any_thread && !platform::is_main_thread())
    return std::unexpected(runtime::RuntimeError{"windows can be created on the main thread only"});
  for (const auto& w : windows_) {
    if (w->label == spec.label)
      return std::unexpected(runtime::RuntimeError{fmt::format("a window labelled `{}` already exists", spec.label)});
    if (w->webview_label == spec.webview.label)
      return std::unexpected(
          runtime::RuntimeError{fmt::format("a web view labelled `{}` already exists", spec.webview.label)});
  }
  auto record = std::make_shared<WindowRecord>();
  record->label = spec.label;
  record->webview_label = spec.webview.label;
  record->ipc_handler = spec.webview.ipc_handler;
  record->asset_handler = spec.webview.asset_handler;
  record->window = build_window(spec);
  WebContext& context = web_context_for(spec.webview.data_directory);
  record->web_view = build_web_view(context.context, spec.webview);
  record->content = webkit_web_view_get_user_content_manager(record->web_view);
  record->control = std::make_unique<GtkWindowControl>(record->window);
  record->webview_control = std::make_unique<GtkWebViewControl>(record->window, record->web_view);
  // A column, so that a menu bar can sit above the web view.
  record->column = GTK_BOX(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0));
  // pack_end keeps the web view at the bottom, so a menu bar packed later sits above it, and the
  // web view expands to fill the column.
  gtk_box_pack_end(record->column, GTK_WIDGET(record->web_view), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(record->window), GTK_WIDGET(record->column));
  limit_content_size(record->window, GTK_WIDGET(record->web_view), spec);
  record->recovery = std::make_unique<WebViewRecovery>(record->web_view, record->webview_label);
  // Weak, so a page load that runs after the window was destroyed finds no record and loads
  // nothing.
  const std::weak_ptr<WindowRecord> loading = record;
  // The record is stored before its signals are connected, so every callback can find it in
  // windows_.
  WindowRecord& added = *windows_.emplace_back(std::move(record));
  connect_signals(added);
  // No frame may send a request to the bridge before the rule is in place.
  context.frame_scheme_rule->add_to(added.content, [loading, url = spec.webview.url] {
    if (const auto shown = loading.lock()) webkit_web_view_load_uri(shown->web_view, url.c_str());
  });
  // Menus learn of the window before it is shown.
  menus_.window_created(added.label);
  show_window(added.window, spec);
  return {};
}

// Every handler gets this runtime as its data and finds the record by widget, so one set of static
// callbacks serves all windows.
void GtkRuntime::connect_signals(WindowRecord& record) {
  GObject* window = G_OBJECT(record.window);
  g_signal_connect(window, "delete-event", G_CALLBACK(&GtkRuntime::on_delete), this);
  g_signal_connect(window, "destroy", G_CALLBACK(&GtkRuntime::on_destroy), this);
  g_signal_connect(window, "configure-event", G_CALLBACK(&GtkRuntime::on_configure), this);
  g_signal_connect(window, "focus-in-event", G_CALLBACK(&GtkRuntime::on_focus_in), this);
  g_signal_connect(window, "focus-out-event", G_CALLBACK(&GtkRuntime::on_focus_out), this);
  g_signal_connect(window, "notify::scale-factor", G_CALLBACK(&GtkRuntime::on_scale_factor), this);
  // The signal detail limits this handler to messages on the bridge's channel name.
  std::string detailed = fmt::format("script-message-with-reply-received::{}", protocol::message_channel_name);
  g_signal_connect(record.content, detailed.c_str(), G_CALLBACK(&GtkRuntime::on_channel_message), this);
  // File drags are delivered by label because the record may be gone when the drag arrives.
  watch_file_drops(record.web_view, [this, label = record.label](const runtime::WindowFileDrag& drag) {
    failure_.guard([&] { deliver_window_event(label, drag); });
  });
}

// The script starts with no completion callback, so neither its result nor an error inside it is
// reported. Only an unknown web view label returns an error.
std::expected<void, runtime::RuntimeError> GtkRuntime::evaluate_script(std::string_view webview_label,
                                                                       std::string_view script) {
  if (!settings_.any_thread && !platform::is_main_thread())
    return std::unexpected(runtime::RuntimeError{"scripts can be run from the main thread only"});
  for (const auto& w : windows_) {
    if (w->webview_label != webview_label) continue;
    webkit_web_view_evaluate_javascript(w->web_view, script.data(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
    return {};
  }
  return std::unexpected(runtime::RuntimeError{fmt::format("no web view labelled `{}`", webview_label)});
}

// Delivers the ready event, then runs GLib iterations that block until a source fires, until
// exit_code_ is set; a recorded failure is rethrown after each step. The channel is closed before
// the exit event so later sends are dropped, and the process exits with the stored code instead of
// returning.
void GtkRuntime::run(runtime::RunCallback callback) {
  callback_ = std::move(callback);
  runtime::RunEvent ready = runtime::ReadyEvent{};
  deliver(ready);
  failure_.rethrow_if_failed();
  while (!exit_code_) {
    g_main_context_iteration(nullptr, TRUE);
    failure_.rethrow_if_failed();
  }
  channel_->close();
  runtime::RunEvent exit = runtime::ExitEvent{*exit_code_};
  deliver(exit);
  failure_.rethrow_if_failed();
  int code = *exit_code_;
  // Cleared before the process exits so the callback and everything it captured are destroyed
  // first.
  callback_ = nullptr;
  platform::exit_process(code);
}

// Each finder scans windows_ in order and compares one stored pointer. find_window returns a raw
// pointer that stays valid only while the record is in windows_.
WindowRecord* GtkRuntime::find_window(GtkWidget* window) {
  for (auto& w : windows_)
    if (GTK_WIDGET(w->window) == window) return w.get();
  return nullptr;
}

std::shared_ptr<WindowRecord> GtkRuntime::find_by_view(WebKitWebView* view) {
  for (auto& w : windows_)
    if (w->web_view == view) return w;
  return nullptr;
}

std::shared_ptr<WindowRecord> GtkRuntime::find_by_content(WebKitUserContentManager* content) {
  for (auto& w : windows_)
    if (w->content == content) return w;
  return nullptr;
}

// Offers key presses to key_press_hook before GTK sees them. If the hook returns true the event is
// swallowed; otherwise, or if the hook throws, GTK handles it as usual. Every other event goes
// straight to gtk_main_do_event.
void GtkRuntime::on_gdk_event(GdkEvent* event, gpointer data) {
  auto* self = static_cast<GtkRuntime*>(data);
  if (event->type == GDK_KEY_PRESS && self->settings_.key_press_hook && !self->failure_.failed()) {
    bool consumed = false;
    self->failure_.guard([&] {
      runtime::KeyPress press;
      press.keysym = event->key.keyval;
      press.modifiers = modifiers_of(event->key.state);
      // The window label is found by comparing the key event's top-level GdkWindow with each
      // window's own; for a window that is not ours it stays unset.
      if (event->key.window != nullptr) {
        GdkWindow* toplevel = gdk_window_get_toplevel(event->key.window);
        for (const auto& w : self->windows_)
          if (gtk_widget_get_window(GTK_WIDGET(w->window)) == toplevel) press.window_label = w->label;
      }
      consumed = self->settings_.key_press_hook(press);
    });
    if (consumed) return;
  }
  gtk_main_do_event(event);
}

void GtkRuntime::on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* self = static_cast<GtkRuntime*>(data);
  // Set only if the handler returned normally; a throw leaves it false.
  bool finished = false;
  self->failure_.guard([&] {
    self->handle_scheme_request(request);
    finished = true;
  });
  // Nothing stays pending: a failed handler still ends the request.
  if (!finished) fail_scheme_request(request, "the request could not be handled");
}

// Requests from unknown web views, and any request after a failure, are refused. The ipc scheme
// passes the request head and a body reader to the window's ipc handler and fails when no answer
// comes back; any other scheme is an asset request served by path.
void GtkRuntime::handle_scheme_request(WebKitURISchemeRequest* request) {
  const std::shared_ptr<WindowRecord> record = find_by_view(webkit_uri_scheme_request_get_web_view(request));
  if (record == nullptr || failure_.failed()) {
    fail_scheme_request(request, "no web view of ours made this request");
    return;
  }
  std::string_view scheme = webkit_uri_scheme_request_get_scheme(request);
  if (scheme == protocol::ipc_scheme) {
    // read_scheme_request checks the request against body_guard_, and head.guarded is passed on to
    // the body reader.
    const SchemeRequestHead head = read_scheme_request(request, body_guard_);
    std::optional<runtime::IpcResponse> answer;
    if (record->ipc_handler)
      answer = record->ipc_handler(head.request(record->webview_label), scheme_body_reader(request, head.guarded));
    if (answer) {
      finish_call_request(request, std::move(*answer));
    } else {
      fail_scheme_request(request, "the call was not answered");
    }
    return;
  }
  std::string_view path = webkit_uri_scheme_request_get_path(request);
  // The leading slash is dropped, so a path of /app/main.js reaches the asset handler as
  // app/main.js.
  if (path.starts_with('/')) path.remove_prefix(1);
  finish_scheme_request(request,
                        record->asset_handler ? record->asset_handler(std::string(path)) : not_found_response());
}

gboolean GtkRuntime::on_channel_message(WebKitUserContentManager* content, JSCValue* message,
                                        WebKitScriptMessageReply* reply, gpointer data) {
  auto* self = static_cast<GtkRuntime*>(data);
  // Taken either way: a call left unanswered resolves to nothing in the page.
  if (self->failure_.failed()) return TRUE;
  self->failure_.guard([&] {
    // The shared record keeps the window's data alive while the handler runs, even if the window
    // is destroyed meanwhile.
    if (const auto record = self->find_by_content(content)) self->handle_channel_message(*record, message, reply);
  });
  return TRUE;
}

// Replies only when a call id is known. An unreadable message that still has an id gets an error
// answer. Nothing is sent when the window has no ipc handler or the handler returns no answer.
void GtkRuntime::handle_channel_message(WindowRecord& record, JSCValue* message, WebKitScriptMessageReply* reply) {
  const auto answer_with = [&](std::uint32_t id, const runtime::IpcResponse& answer) {
    JSCValue* value = channel_reply(jsc_value_get_context(message), id, answer);
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
  };
  const auto message_read = read_channel_message(message);
  if (!message_read) {
    if (message_read.error().id)
      answer_with(*message_read.error().id, bridge::unreadable_call_response(message_read.error()));
    return;
  }
  if (!record.ipc_handler) return;
  const bridge::ChannelCallText& call = message_read->call();
  const bridge::ChannelRequest request(call, record.webview_label);
  std::optional<runtime::IpcResponse> answer = record.ipc_handler(
      request.request(), [&message_read] { return runtime::IpcBodyReader::result_type(message_read->body()); });
  if (answer) answer_with(call.id, *answer);
}

// Asks the callback first, which may set prevent_close on the delivered event; the flag is read
// back from that same object. Returning TRUE always stops GTK's default handling, so only this
// code destroys the window.
gboolean GtkRuntime::on_delete(GtkWidget* window, GdkEvent*, gpointer data) {
  auto* self = static_cast<GtkRuntime*>(data);
  self->failure_.guard([&] {
    WindowRecord* record = self->find_window(window);
    if (record == nullptr) return;
    runtime::RunEvent event = runtime::WindowEvent{record->label, runtime::WindowCloseRequested{}};
    self->deliver(event);
    // After a failure the window is left open.
    if (self->failure_.failed()) return;
    const auto& close = std::get<runtime::WindowCloseRequested>(std::get<runtime::WindowEvent>(event).kind);
    if (!close.prevent_close) gtk_widget_destroy(window);
  });
  return TRUE;  // destroyed above, or kept on purpose
}

// The record is moved out and erased before the destroyed event, so the callback no longer sees
// the window among the live ones. The local shared_ptr keeps the record valid during delivery.
void GtkRuntime::on_destroy(GtkWidget* window, gpointer data) {
  auto* self = static_cast<GtkRuntime*>(data);
  self->failure_.guard([&] {
    auto found = std::find_if(self->windows_.begin(), self->windows_.end(),
                              [&](const auto& w) { return GTK_WIDGET(w->window) == window; });
    if (found == self->windows_.end()) return;
    std::shared_ptr<WindowRecord> record = std::move(*found);
    self->windows_.erase(found);
    self->deliver_window_event(*record, runtime::WindowDestroyed{});
    // Closing the last window ends the loop with code 0, unless an exit code was already
    // requested.
    if (self->windows_.empty() && !self->exit_code_) self->exit_code_ = 0;
  });
}

// Converts GTK's logical size and position to physical pixels using the window's integer scale;
// for example, 800 by 600 at scale 2 becomes 1600 by 1200. Each value is reported only when it
// changed. Returning FALSE lets GTK's own configure handling still run.
gboolean GtkRuntime::on_configure(GtkWidget* window, GdkEvent*, gpointer data) {
  auto* self = static_cast<GtkRuntime*>(data);
  self->failure_.guard([&] {
    WindowRecord* record = self->find_window(window);
    if (record == nullptr) return;
    int scale = gtk_widget_get_scale_factor(window);
    int width = 0, height = 0, x = 0, y = 0;
    gtk_window_get_size(record->window, &width, &height);
    gtk_window_get_position(record->window, &x, &y);
    runtime::PhysicalSize size{static_cast<std::uint32_t>(width * scale), static_cast<std::uint32_t>(height * scale)};
    runtime::PhysicalPosition position{x * scale, y * scale};
    if (record->last_size != size) {
      record->last_size = size;
      self->deliver_window_event(*record, runtime::WindowResized{size});
    }
    if (record->last_position != position) {
      record->last_position = position;
      // Looked up again because the resize callback may have destroyed the window.
      if (WindowRecord* still = self->find_window(window))
        self->deliver_window_event(*still, runtime::WindowMoved{position});
    }
  });
  return FALSE;
}

// Both focus handlers return FALSE so the event still reaches GTK's own focus handling.
gboolean GtkRuntime::on_focus_in(GtkWidget* window, GdkEvent*, gpointer data) {
  auto* self = static_cast<GtkRuntime*>(data);
  self->failure_.guard([&] {
    if (WindowRecord* record = self->find_window(window))
      self->deliver_window_event(*record, runtime::WindowFocusChanged{true});
  });
  return FALSE;
}

gboolean GtkRuntime::on_focus_out(GtkWidget* window, GdkEvent*, gpointer data) {
  auto* self = static_cast<GtkRuntime*>(data);
  self->failure_.guard([&] {
    if (WindowRecord* record = self->find_window(window))
      self->deliver_window_event(*record, runtime::WindowFocusChanged{false});
  });
  return FALSE;
}

// Fires when the window's scale factor changes, and reports the new factor together with the
// window size in physical pixels at that factor.
void GtkRuntime::on_scale_factor(GObject* window, GParamSpec*, gpointer data) {
  auto* self = static_cast<GtkRuntime*>(data);
  self->failure_.guard([&] {
    WindowRecord* record = self->find_window(GTK_WIDGET(window));
    if (record == nullptr) return;
    int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window));
    int width = 0, height = 0;
    gtk_window_get_size(record->window, &width, &height);
    self->deliver_window_event(
        *record, runtime::WindowScaleFactorChanged{
                     static_cast<double>(scale),
                     {static_cast<std::uint32_t>(width * scale), static_cast<std::uint32_t>(height * scale)}});
  });
}

}  // namespace

// The only way out of this file to a GtkRuntime; callers see it only as a runtime::Runtime.
std::unique_ptr<runtime::Runtime> create_gtk_runtime(runtime::RuntimeSettings settings) {
  return std::make_unique<GtkRuntime>(std::move(settings));
}

}  // namespace velmora::shell::gtk
