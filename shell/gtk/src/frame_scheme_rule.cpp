/*
 * Loads the rule that blocks child frames from the bridge's scheme out of a WebKit filter store,
 * or compiles and saves it when none loads, then hands the filter to each content manager that
 * asks. The shared State is kept alive by a heap shared_ptr passed to each asynchronous WebKit
 * call, so it outlives the FrameSchemeRule while a load or save is still running. Managers that
 * ask before the filter is ready wait in a list, each holding a reference, and are served by
 * finish in the order they asked; once done, add_to serves them at once.
 */
#include "frame_scheme_rule.hpp"

#include <string>
#include <utility>
#include <vector>

#include "velmora/shell/protocol/wire_names.hpp"

namespace velmora::shell::gtk {
namespace {

// A new name for every change of the rule, so that a store never hands back
// an older one.
constexpr const char* rule_name = "casement-frame-scheme-1";

// Requests of a frame other than the main one (a worker counts as its
// frame's) to the bridge's scheme.
std::string rule_text() {
  // The filter matches a URL that starts with the scheme followed by a colon (a scheme s gives
  // "^s:"), and only in the child-frame load context, so the main frame's requests pass.
  return std::string(R"([{"trigger":{"url-filter":"^)") + protocol::ipc_scheme +
         R"(:","load-context":["child-frame"]},"action":{"type":"block"}}])";
}

}  // namespace

struct FrameSchemeRule::State {
  WebKitUserContentFilterStore* store = nullptr;
  std::filesystem::path folder;
  bool ephemeral = false;
  bool done = false;
  WebKitUserContentFilter* filter = nullptr;  // null when WebKit could not make it
  struct Waiting {
    WebKitUserContentManager* content;
    std::function<void()> then;
  };
  // Managers that called add_to before finish ran; each entry's reference is released in finish,
  // or in the destructor if finish never runs.
  std::vector<Waiting> waiting;

  ~State() {
    if (filter != nullptr) webkit_user_content_filter_unref(filter);
    for (auto& w : waiting) g_object_unref(w.content);
    if (store != nullptr) g_object_unref(store);
  }

  // Setting done before the callbacks run means an add_to made from inside a `then` is served at
  // once instead of being queued again.
  void finish(WebKitUserContentFilter* made) {
    done = true;
    filter = made;
    if (ephemeral) {
      // The rule is loaded: its files are no longer needed.
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
    // std::exchange empties waiting before the loop, so anything the callbacks do cannot change
    // the list being walked.
    for (auto& w : std::exchange(waiting, {})) {
      add(w.content);
      g_object_unref(w.content);
      w.then();
    }
  }

  void add(WebKitUserContentManager* content) const {
    if (filter != nullptr) webkit_user_content_manager_add_filter(content, filter);
  }

  // The heap copy of self given as user data keeps the State alive until compiled takes it back
  // and deletes it.
  void compile(std::shared_ptr<State> self) {
    const std::string text = rule_text();
    GBytes* source = g_bytes_new(text.data(), text.size());
    webkit_user_content_filter_store_save(store, rule_name, source, nullptr, &State::compiled,
                                          new std::shared_ptr<State>(std::move(self)));
    g_bytes_unref(source);
  }

  static void loaded(GObject* store, GAsyncResult* result, gpointer data) {
    // Wrapping the heap shared_ptr in a unique_ptr frees it when the callback returns, whichever
    // branch runs.
    std::unique_ptr<std::shared_ptr<State>> self(static_cast<std::shared_ptr<State>*>(data));
    WebKitUserContentFilter* filter =
        webkit_user_content_filter_store_load_finish(WEBKIT_USER_CONTENT_FILTER_STORE(store), result, nullptr);
    if (filter != nullptr) {
      (*self)->finish(filter);
    } else {
      // Not made yet, or by another version of WebKit.
      (*self)->compile(*self);
    }
  }

  // A failed save passes null to finish, so the waiting managers still get their `then`, only
  // without a filter.
  static void compiled(GObject* store, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<State>> self(static_cast<std::shared_ptr<State>*>(data));
    (*self)->finish(
        webkit_user_content_filter_store_save_finish(WEBKIT_USER_CONTENT_FILTER_STORE(store), result, nullptr));
  }
};

FrameSchemeRule::FrameSchemeRule(const std::filesystem::path& data_directory) : state_(std::make_shared<State>()) {
  State& state = *state_;
  // An empty data directory means an ephemeral context: the rule goes into a fresh temporary
  // folder, which finish removes once the rule is loaded.
  if (data_directory.empty()) {
    state.ephemeral = true;
    gchar* made = g_dir_make_tmp("casement-rules-XXXXXX", nullptr);
    if (made == nullptr) {
      // Without a folder there is no store either; finishing with null still marks the rule done,
      // so later add_to calls run `then` straight away.
      state.finish(nullptr);
      return;
    }
    state.folder = made;
    g_free(made);
  } else {
    state.folder = data_directory / "content-rules";
  }
  state.store = webkit_user_content_filter_store_new(state.folder.c_str());
  if (state.ephemeral) {
    // A folder just made holds nothing to load, so compiling starts at once.
    state.compile(state_);
  } else {
    webkit_user_content_filter_store_load(state.store, rule_name, nullptr, &State::loaded,
                                          new std::shared_ptr<State>(state_));
  }
}

FrameSchemeRule::~FrameSchemeRule() = default;

void FrameSchemeRule::add_to(WebKitUserContentManager* content, std::function<void()> then) {
  // Once done, the filter (or its absence) is final, so the manager is served synchronously and
  // nothing is queued.
  if (state_->done) {
    state_->add(content);
    then();
    return;
  }
  state_->waiting.push_back({static_cast<WebKitUserContentManager*>(g_object_ref(content)), std::move(then)});
}

}  // namespace velmora::shell::gtk
