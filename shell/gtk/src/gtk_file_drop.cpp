/*
 * Follows one web view's drag signals through a heap FileDropState that all four handlers share
 * and that is freed with the view. A drag counts as entered only once drag-data-received brings at
 * least one local file path. From then on, motion reports Over and a drop reports Dropped. A leave
 * is deferred to an idle callback, so a leave followed straight away by motion or a drop is not
 * reported. Positions go from widget coordinates to physical pixels through the widget's scale
 * factor.
 */
#include "gtk_file_drop.hpp"

#include <string>
#include <vector>

namespace velmora::shell::gtk {
namespace {

struct FileDropState {
  std::function<void(const runtime::WindowFileDrag&)> sink;
  GtkWidget* widget = nullptr;
  bool entered = false;
  std::vector<std::string> paths;
  runtime::PhysicalPosition position;
  // Idle source id of a deferred leave, or zero when none is pending.
  guint pending_leave = 0;
};

runtime::PhysicalPosition physical(GtkWidget* widget, int x, int y) {
  const int scale = gtk_widget_get_scale_factor(widget);
  // At scale factor 2, a widget point (10, 7) becomes (20, 14).
  return {x * scale, y * scale};
}

void report(FileDropState& state, runtime::WindowFileDrag::Phase phase) {
  state.sink(runtime::WindowFileDrag{.phase = phase, .paths = state.paths, .position = state.position});
}

void end_drag(FileDropState& state) {
  state.entered = false;
  state.paths.clear();
}

void cancel_pending_leave(FileDropState& state) {
  if (state.pending_leave == 0) return;
  g_source_remove(state.pending_leave);
  state.pending_leave = 0;
}

std::vector<std::string> local_paths(GtkSelectionData* data) {
  std::vector<std::string> paths;
  gchar** uris = gtk_selection_data_get_uris(data);
  if (uris == nullptr) return paths;
  for (gchar** uri = uris; *uri != nullptr; ++uri) {
    // URIs that do not convert to a local filename, such as those not of the file scheme, are
    // skipped, so a drag of only such URIs yields no paths.
    gchar* path = g_filename_from_uri(*uri, nullptr, nullptr);
    if (path != nullptr) paths.emplace_back(path);
    g_free(path);
  }
  g_strfreev(uris);
  return paths;
}

gboolean on_motion(GtkWidget* widget, GdkDragContext*, gint x, gint y, guint, gpointer data) {
  auto& state = *static_cast<FileDropState*>(data);
  // GTK leaves before every drop and before each new motion: a motion
  // straight after a leave is the same drag going on.
  cancel_pending_leave(state);
  state.position = physical(widget, x, y);
  if (state.entered) report(state, runtime::WindowFileDrag::Phase::Over);
  return FALSE;  // the web view goes on with its own handling
}

// The web view asks for the dragged data itself; its paths arrive here.
void on_data(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* data, guint, guint, gpointer user) {
  auto& state = *static_cast<FileDropState*>(user);
  // Data arriving after the drag has entered is ignored, so Entered is reported once per drag and
  // the paths stay the first ones seen.
  if (state.entered) return;
  std::vector<std::string> paths = local_paths(data);
  // A drag with no local files never enters, so none of its later phases are reported.
  if (paths.empty()) return;
  state.paths = std::move(paths);
  state.entered = true;
  report(state, runtime::WindowFileDrag::Phase::Entered);
}

gboolean on_drop(GtkWidget* widget, GdkDragContext*, gint x, gint y, guint, gpointer data) {
  auto& state = *static_cast<FileDropState*>(data);
  // The leave GTK sends before a drop is cancelled here, so the drag ends with Dropped and not
  // Left.
  cancel_pending_leave(state);
  if (state.entered) {
    state.position = physical(widget, x, y);
    report(state, runtime::WindowFileDrag::Phase::Dropped);
  }
  // The drag state is cleared even when the drag never entered, so the next drag starts fresh.
  end_drag(state);
  return FALSE;
}

gboolean leave_now(gpointer data) {
  auto& state = *static_cast<FileDropState*>(data);
  // The id is cleared first, because the source ends by returning G_SOURCE_REMOVE and must not
  // also be removed by cancel_pending_leave.
  state.pending_leave = 0;
  if (state.entered) report(state, runtime::WindowFileDrag::Phase::Left);
  end_drag(state);
  return G_SOURCE_REMOVE;
}

void on_leave(GtkWidget*, GdkDragContext*, guint, gpointer data) {
  auto& state = *static_cast<FileDropState*>(data);
  // At most one leave is queued at a time, and a drag that never entered needs none.
  if (!state.entered || state.pending_leave != 0) return;
  state.pending_leave = g_idle_add(&leave_now, &state);
}

void release(gpointer data) {
  auto* state = static_cast<FileDropState*>(data);
  // A still-pending idle source is removed so that it cannot run on the freed state.
  cancel_pending_leave(*state);
  delete state;
}

}  // namespace

void watch_file_drops(WebKitWebView* view, std::function<void(const runtime::WindowFileDrag&)> sink) {
  auto* state = new FileDropState;
  state->sink = std::move(sink);
  state->widget = GTK_WIDGET(view);
  // Released with the web view.
  g_object_set_data_full(G_OBJECT(view), "casement-file-drop", state, &release);
  g_signal_connect(view, "drag-motion", G_CALLBACK(&on_motion), state);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(&on_data), state);
  g_signal_connect(view, "drag-drop", G_CALLBACK(&on_drop), state);
  g_signal_connect(view, "drag-leave", G_CALLBACK(&on_leave), state);
}

}  // namespace velmora::shell::gtk
