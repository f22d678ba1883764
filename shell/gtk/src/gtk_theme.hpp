#pragma once
// The desktop's light or dark preference as GTK 3 knows it: the
// application's dark-theme preference, else the theme's name.

#include <functional>
#include <optional>

#include "velmora/shell/runtime/runtime_window_spec.hpp"

namespace velmora::shell::gtk {

// Empty without GTK settings.
std::optional<runtime::Theme> current_theme();

// Calls `changed` on the main thread whenever the preference turns from
// light to dark or back, until it is dropped.
class ThemeWatcher {
 public:
  explicit ThemeWatcher(std::function<void(runtime::Theme)> changed);
  ~ThemeWatcher();
  ThemeWatcher(const ThemeWatcher&) = delete;
  ThemeWatcher& operator=(const ThemeWatcher&) = delete;

  void settings_changed();

 private:
  std::function<void(runtime::Theme)> changed_;
  std::optional<runtime::Theme> last_;
  void* settings_ = nullptr;  // GtkSettings, kept out of this header
  unsigned long handlers_[2] = {0, 0};
};

}  // namespace velmora::shell::gtk
