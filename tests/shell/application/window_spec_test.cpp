/*
 * Tests window_spec_for and web_view_data_folder against the default app context. manager_from
 * builds an ApplicationManager straight from a context with a fixed webview part, so the init
 * scripts can be recognised by their exact text. ScopedVariable sets or unsets one environment
 * variable and restores its old state when destroyed, which lets each block control HOME and
 * XDG_DATA_HOME.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "velmora/definition/app_context.hpp"
#include "velmora/definition/front_end_url.hpp"
#include "velmora/shell/application/window_creation.hpp"

namespace velmora::shell::application {
namespace {

// An environment variable set for one test and put back afterwards.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string before the change, because the pointer getenv returns
    // may not survive setenv.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // A variable that was unset before is unset again, not set to an empty value.
  ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::shared_ptr<ApplicationManager> manager_from(definition::AppContext context) {
  // Dereferences windowIcon, so the context must carry one. The invoke handler is left empty
  // because no call goes through it.
  return std::make_shared<ApplicationManager>(
      std::move(context.config), std::move(context.packageDescription), *context.windowIcon,
      WebViewPart{.call_script = "/* call script */", .invoke_key = "key", .invoke_handler = {}},
      std::move(context.assetSet), std::move(context.accessPolicy), std::move(context.applicationIcon),
      context.pluginPageScripts);
}

TEST(WindowSpec, TheMainWindowOpensTheFrontEndWithTheDefaultIcon) {
  // Fixes the data home so the webview's data directory is predictable.
  ScopedVariable data_home("XDG_DATA_HOME", "/tmp/velmora-data");
  auto manager = manager_from(definition::build_app_context(assets::FrontEndAssetSet::empty()));
  const runtime::WindowSpec spec = window_spec_for(manager->config.appSettings.windowList.at(0), *manager);

  // The expected sizes and flags are those of the default context's first window.
  EXPECT_EQ(spec.label, "main");
  EXPECT_EQ(spec.title, "Velmora\xEF\xBC\x81");
  EXPECT_EQ(spec.inner_size.width, 1200u);
  EXPECT_EQ(spec.inner_size.height, 800u);
  ASSERT_TRUE(spec.min_inner_size);
  EXPECT_EQ(spec.min_inner_size->width, 960u);
  EXPECT_EQ(spec.min_inner_size->height, 640u);
  EXPECT_FALSE(spec.max_inner_size);
  EXPECT_TRUE(spec.resizable && spec.decorations && spec.visible && spec.focused);
  EXPECT_FALSE(spec.fullscreen || spec.maximized || spec.always_on_top || spec.position);

  ASSERT_TRUE(spec.icon);
  EXPECT_EQ(spec.icon->width, 32u);
  EXPECT_EQ(spec.icon->height, 32u);
  EXPECT_TRUE(std::equal(spec.icon->rgba.begin(), spec.icon->rgba.end(), definition::window_icon_pixels.begin(),
                         definition::window_icon_pixels.end()));

  // "index.html" stands for the front-end address itself.
  EXPECT_EQ(spec.webview.url, base::WebAddress::parse(definition::production_front_end_url())->href());
  EXPECT_EQ(spec.webview.label, "main");
  // The data directory is the fixed data home joined with the identifier.
  EXPECT_EQ(spec.webview.data_directory, "/tmp/velmora-data/dev.velmora.app");
  // The call script first; no prototype freezing, and no group is registered.
  ASSERT_EQ(spec.webview.init_scripts.size(), 1u);
  EXPECT_EQ(spec.webview.init_scripts[0], "/* call script */");
}

// Only the init scripts change: the freeze script is appended as the second script.
TEST(WindowSpec, PrototypeFreezingAddsItsScriptAfterTheCallScript) {
  auto context = definition::build_app_context(assets::FrontEndAssetSet::empty());
  context.config.appSettings.securitySettings.freezeObjectPrototype = true;
  auto manager = manager_from(std::move(context));
  const runtime::WindowSpec spec = window_spec_for(manager->config.appSettings.windowList.at(0), *manager);
  ASSERT_EQ(spec.webview.init_scripts.size(), 2u);
  EXPECT_EQ(spec.webview.init_scripts[1], "Object.freeze(Object.prototype)");
}

// Each block's variables are restored when the block ends, so the next block starts from the
// original environment.
TEST(WebViewDataFolder, LivesUnderTheUsersLocalDataFolder) {
  {
    ScopedVariable data_home("XDG_DATA_HOME", nullptr);
    ScopedVariable home("HOME", "/home/someone");
    // With XDG_DATA_HOME unset, the folder is HOME plus /.local/share plus the identifier.
    EXPECT_EQ(web_view_data_folder("dev.velmora.app"), "/home/someone/.local/share/dev.velmora.app");
  }
  {
    // A relative XDG_DATA_HOME is ignored, as the base-directory rules say.
    ScopedVariable data_home("XDG_DATA_HOME", "relative/data");
    ScopedVariable home("HOME", "/home/someone");
    EXPECT_EQ(web_view_data_folder("dev.velmora.app"), "/home/someone/.local/share/dev.velmora.app");
  }
  {
    // A relative HOME is ignored as the path group ignores it: the password database counts.
    ScopedVariable data_home("XDG_DATA_HOME", nullptr);
    ScopedVariable home("HOME", "relative/home");
    EXPECT_EQ(web_view_data_folder("dev.velmora.app"),
              std::filesystem::path(getpwuid(getuid())->pw_dir) / ".local/share/dev.velmora.app");
  }
}

}  // namespace
}  // namespace velmora::shell::application
