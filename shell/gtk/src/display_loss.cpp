#include "display_loss.hpp"

#include <gdk/gdk.h>
#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>
#include <poll.h>

#include <fmt/format.h>

#include <string>

#include "velmora/platform/fatal_stop.hpp"
#include "velmora/platform/process_exit.hpp"

namespace velmora::shell::gtk {
namespace {

// Xlib calls this from inside whatever call found the connection gone, on
// C frames that cannot be unwound, and ends the process if it returns:
// the report is written and the process ends here.
int on_x_connection_lost(Display* display) {
  try {
    platform::fatal_stop(fmt::format("lost the connection to the X display {}", DisplayString(display)));
  } catch (const platform::FatalStop&) {}
  platform::exit_process(platform::fatal_exit_code);
}

// GDK's Wayland event source ends the process as soon as it reads from or
// writes to a connection that is gone. This source, of a higher priority,
// looks at the connection before GDK's is prepared in each loop iteration,
// so that the loop ends with the failure first.
struct WaylandWatch {
  GSource source;
  GPollFD connection;
  LoopFailure* failure;
  const char* name;
};

bool hung_up(int fd) {
  pollfd probe{fd, 0, 0};
  return ::poll(&probe, 1, 0) > 0 && (probe.revents & (POLLHUP | POLLERR)) != 0;
}

gboolean wayland_prepare(GSource* source, gint* timeout) {
  *timeout = -1;
  return hung_up(reinterpret_cast<WaylandWatch*>(source)->connection.fd);
}

gboolean wayland_check(GSource* source) {
  return (reinterpret_cast<WaylandWatch*>(source)->connection.revents & (G_IO_HUP | G_IO_ERR)) != 0;
}

gboolean wayland_dispatch(GSource* source, GSourceFunc, gpointer) {
  auto* watch = reinterpret_cast<WaylandWatch*>(source);
  watch->failure->guard(
      [&] { platform::fatal_stop(fmt::format("lost the connection to the Wayland display {}", watch->name)); });
  return G_SOURCE_REMOVE;
}

GSourceFuncs wayland_watch_funcs{wayland_prepare, wayland_check, wayland_dispatch, nullptr, nullptr, nullptr};

}  // namespace

DisplayLossWatch::DisplayLossWatch(LoopFailure& failure) {
  GdkDisplay* display = gdk_display_get_default();
  if (GDK_IS_X11_DISPLAY(display)) {
    XSetIOErrorHandler(&on_x_connection_lost);
  } else if (GDK_IS_WAYLAND_DISPLAY(display)) {
    wayland_watch_ = g_source_new(&wayland_watch_funcs, sizeof(WaylandWatch));
    auto* watch = reinterpret_cast<WaylandWatch*>(wayland_watch_);
    watch->connection = {wl_display_get_fd(gdk_wayland_display_get_wl_display(display)),
                         static_cast<gushort>(G_IO_HUP | G_IO_ERR), 0};
    watch->failure = &failure;
    watch->name = gdk_display_get_name(display);
    g_source_add_poll(wayland_watch_, &watch->connection);
    g_source_set_priority(wayland_watch_, G_PRIORITY_HIGH);
    g_source_attach(wayland_watch_, nullptr);
  }
}

DisplayLossWatch::~DisplayLossWatch() {
  if (wayland_watch_ == nullptr) return;
  g_source_destroy(wayland_watch_);
  g_source_unref(wayland_watch_);
}

}  // namespace velmora::shell::gtk
