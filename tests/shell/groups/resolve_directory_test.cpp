// resolve_directory under a controlled environment: the variables it reads
// are set inside this process and put back after each test.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "group_call.hpp"
#include "velmora/shell/groups/path_group.hpp"
#include "velmora/shell/groups/path_page_script.hpp"
#include "velmora/shell/groups/path_resolver.hpp"
#include "velmora/shell/groups/process_environment.hpp"

namespace velmora::shell::groups {
namespace {

namespace fs = std::filesystem;
using testing::answer;

// The environment variables these tests control. Each test starts with all of them unset and gets
// the original values back afterwards.
constexpr std::array<const char*, 8> variables_read = {
    "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_BIN_HOME", "XDG_RUNTIME_DIR", "TMPDIR", "TMP"};

class ResolveDirectory : public ::testing::Test {
 protected:
  // Clears the listed variables, then points HOME and TMPDIR at a fresh folder for this process
  // that already holds .config. Every answer then comes from under that folder unless a test sets
  // more.
  void SetUp() override {
    for (std::size_t i = 0; i < variables_read.size(); ++i) {
      const char* value = std::getenv(variables_read[i]);
      // An unset variable is saved as nullopt, so TearDown unsets it again instead of setting it
      // to an empty value.
      saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
      ::unsetenv(variables_read[i]);
    }
    // The process id keeps simultaneous runs apart, and remove_all clears anything an earlier run
    // with the same id left behind.
    home_ = fs::path(::testing::TempDir()) / fmt::format("shell_groups_home_{}", ::getpid());
    fs::remove_all(home_);
    fs::create_directories(home_ / ".config");
    set("HOME", home_.string());
    set("TMPDIR", home_.string());

    // Initialization must succeed before the ProcessEnvironment is added to the store.
    ASSERT_TRUE(group_.initialize(ApplicationHandle{}, nullptr).has_value());
    store_.add(std::make_unique<ProcessEnvironment>(ProcessEnvironment{{"velmora"}}));
  }

  // Restores each variable to its saved value or to unset, then deletes the temporary home.
  void TearDown() override {
    for (std::size_t i = 0; i < variables_read.size(); ++i) {
      if (saved_[i])
        ::setenv(variables_read[i], saved_[i]->c_str(), 1);
      else
        ::unsetenv(variables_read[i]);
    }
    fs::remove_all(home_);
  }

  static void set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

  void write_user_dirs(const fs::path& config, std::string_view content) {
    fs::create_directories(config);
    // An existing file is overwritten; the temporary stream flushes and closes at the end of the
    // statement.
    std::ofstream(config / "user-dirs.dirs") << content;
  }

  std::string resolve(std::string_view arguments) { return answer(group_, "resolve_directory", arguments); }
  // Expected replies are the JSON encoding of the path, so quotes inside a path are escaped the
  // same way the group escapes them.
  std::string reply(const std::string& path) const { return nlohmann::json(path).dump(); }
  std::string home() const { return home_.string(); }

  SharedStateStore store_;
  PathGroup group_{store_, "dev.velmora.app"};
  fs::path home_;

 private:
  // One slot per entry of variables_read, in the same order.
  std::array<std::optional<std::string>, variables_read.size()> saved_;
};

TEST_F(ResolveDirectory, InitializationFilesThePathResolver) { EXPECT_NE(store_.find<PathResolver>(), nullptr); }

// With only HOME and TMPDIR set, base folders fall back below home and app folders add the
// identifier given to the group. appLog is logs inside the appData folder, and temp is TMPDIR,
// which SetUp points at home. Desktop has a fallback even without user-dirs.dirs, unlike audio in
// a later test.
TEST_F(ResolveDirectory, BaseFoldersFallBackBelowHome) {
  const struct {
    const char* directory;
    std::string expected;
  } cases[] = {
      {"home", home()},
      {"config", home() + "/.config"},
      {"data", home() + "/.local/share"},
      {"localData", home() + "/.local/share"},
      {"cache", home() + "/.cache"},
      {"executable", home() + "/.local/bin"},
      {"font", home() + "/.local/share/fonts"},
      {"appConfig", home() + "/.config/dev.velmora.app"},
      {"appData", home() + "/.local/share/dev.velmora.app"},
      {"appLocalData", home() + "/.local/share/dev.velmora.app"},
      {"appCache", home() + "/.cache/dev.velmora.app"},
      {"appLog", home() + "/.local/share/dev.velmora.app/logs"},
      {"temp", home()},
      {"desktop", home() + "/Desktop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.directory);
    EXPECT_EQ(resolve(fmt::format(R"({{"directory":"{}"}})", c.directory)), reply(c.expected));
  }
}

// An absolute XDG variable replaces its default and loses its trailing slash, so "/xdg/config/"
// gives "/xdg/config". A relative one, like XDG_DATA_HOME here, is ignored, so appData stays below
// home.
TEST_F(ResolveDirectory, XdgVariablesWinAndRelativeOnesAreIgnored) {
  set("XDG_CONFIG_HOME", "/xdg/config/");
  set("XDG_CACHE_HOME", "/xdg/cache");
  set("XDG_DATA_HOME", "relative/data");
  set("XDG_BIN_HOME", "/xdg/bin");
  set("XDG_RUNTIME_DIR", "/run/user/1000");
  EXPECT_EQ(resolve(R"({"directory":"config"})"), reply("/xdg/config"));
  EXPECT_EQ(resolve(R"({"directory":"appConfig"})"), reply("/xdg/config/dev.velmora.app"));
  EXPECT_EQ(resolve(R"({"directory":"appCache"})"), reply("/xdg/cache/dev.velmora.app"));
  EXPECT_EQ(resolve(R"({"directory":"appData"})"), reply(home() + "/.local/share/dev.velmora.app"));
  EXPECT_EQ(resolve(R"({"directory":"executable"})"), reply("/xdg/bin"));
  EXPECT_EQ(resolve(R"({"directory":"runtime"})"), reply("/run/user/1000"));
}

// user-dirs.dirs is read from the folder XDG_CONFIG_HOME names. Lines may be indented and carry a
// trailing comment, and escaped quotes are unescaped. $HOME expands only when followed by a slash
// or the closing quote, relative values are skipped, and a repeated key takes its last value.
TEST_F(ResolveDirectory, UserFoldersComeFromUserDirsInTheConfigFolder) {
  set("XDG_CONFIG_HOME", home() + "/elsewhere");
  write_user_dirs(home_ / "elsewhere",
                  "# written by xdg-user-dirs-update\n"
                  "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                  "  XDG_MUSIC_DIR=\"/media/music\"   # shared\n"
                  "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n"
                  "XDG_DOWNLOAD_DIR=\"Downloads\"\n"  // relative: skipped
                  "XDG_PICTURES_DIR=\"$HOMEPICS\"\n"  // not $HOME: skipped
                  "XDG_VIDEOS_DIR=\"$HOME/Old\"\n"
                  "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n"
                  "XDG_TEMPLATES_DIR=\"$HOME\"\n"
                  "XDG_PUBLICSHARE_DIR=\"$HOME/Public\"\n");
  EXPECT_EQ(resolve(R"({"directory":"desktop"})"), reply(home() + "/Schreibtisch"));
  EXPECT_EQ(resolve(R"({"directory":"audio"})"), reply("/media/music"));
  EXPECT_EQ(resolve(R"({"directory":"document"})"), reply(home() + "/My \"Docs\""));
  EXPECT_EQ(resolve(R"({"directory":"video"})"), reply(home() + "/Videos"));
  EXPECT_EQ(resolve(R"({"directory":"template"})"), reply(home()));
  EXPECT_EQ(resolve(R"({"directory":"public"})"), reply(home() + "/Public"));
  // A skipped entry counts as missing, and the error names the exact file that was read.
  const std::string file = home() + "/elsewhere/user-dirs.dirs";
  EXPECT_EQ(resolve(R"({"directory":"download"})"),
            fmt::format("error: path.resolve_directory: the download folder is unknown: {} has no "
                        "XDG_DOWNLOAD_DIR entry",
                        file));
  EXPECT_EQ(resolve(R"({"directory":"picture"})"),
            fmt::format("error: path.resolve_directory: the picture folder is unknown: {} has no "
                        "XDG_PICTURES_DIR entry",
                        file));
}

// A folder that cannot be found is an error rather than a guess, and a given path does not change
// that. For a TMPDIR that does not exist, only the start of the message is checked.
TEST_F(ResolveDirectory, FoldersTheSystemLacksAreErrors) {
  // No user-dirs.dirs, no XDG_RUNTIME_DIR.
  const std::string file = home() + "/.config/user-dirs.dirs";
  EXPECT_EQ(resolve(R"({"directory":"runtime"})"),
            "error: path.resolve_directory: the runtime folder is unknown: XDG_RUNTIME_DIR is not set to an "
            "absolute path");
  EXPECT_EQ(
      resolve(R"({"directory":"audio","path":"x"})"),
      fmt::format("error: path.resolve_directory: the audio folder is unknown: {} has no XDG_MUSIC_DIR entry", file));
  set("TMPDIR", home() + "/missing");
  EXPECT_TRUE(resolve(R"({"directory":"temp"})")
                  .starts_with("error: path.resolve_directory: the temporary folder is unknown: "));
}

// Without HOME the home folder still resolves; the test checks only that the answer is an absolute
// path.
TEST_F(ResolveDirectory, WithoutHomeTheUserEntryOfThePasswordDatabaseCounts) {
  ::unsetenv("HOME");
  const std::string answer = resolve(R"({"directory":"home"})");
  ASSERT_FALSE(answer.starts_with("error")) << answer;
  EXPECT_TRUE(nlohmann::json::parse(answer).get<std::string>().starts_with("/"));
}

// resource is the folder of the running executable with links resolved through /proc/self/exe, and
// a given path is joined below it.
TEST_F(ResolveDirectory, ResourceIsTheExecutablesFolder) {
  const std::string folder = fs::canonical("/proc/self/exe").parent_path().string();
  EXPECT_EQ(resolve(R"({"directory":"resource"})"), reply(folder));
  EXPECT_EQ(resolve(R"({"directory":"resource","path":"icons/app.png"})"), reply(folder + "/icons/app.png"));
}

// The given path is joined and normalized, so "db/../state.json" ends at state.json. A trailing
// slash survives, null means no path, and an absolute path is refused.
TEST_F(ResolveDirectory, AGivenPathIsJoinedAndMustBeRelative) {
  EXPECT_EQ(resolve(R"({"directory":"appData","path":"db/../state.json"})"),
            reply(home() + "/.local/share/dev.velmora.app/state.json"));
  EXPECT_EQ(resolve(R"({"directory":"cache","path":"sub/"})"), reply(home() + "/.cache/sub/"));
  EXPECT_EQ(resolve(R"({"directory":"home","path":null})"), reply(home()));
  EXPECT_EQ(resolve(R"({"directory":"home","path":"/etc/passwd"})"),
            R"(error: path.resolve_directory: argument "path" must be a relative path, found "/etc/passwd")");
}

// An unknown name is answered with the list of accepted names, of which only the start is checked.
// Names are case-sensitive, so "Music" is refused.
TEST_F(ResolveDirectory, BadDirectoryArgumentsAreErrors) {
  EXPECT_TRUE(resolve(R"({"directory":"Music"})")
                  .starts_with(R"(error: path.resolve_directory: unknown directory "Music"; expected one of audio, )"));
  EXPECT_EQ(resolve(R"({"directory":3})"),
            R"(error: path.resolve_directory: argument "directory" must be a string, found integer)");
  EXPECT_EQ(resolve("{}"), R"(error: path.resolve_directory: missing argument "directory")");
  EXPECT_EQ(resolve(R"({"directory":"home","path":7})"),
            R"(error: path.resolve_directory: argument "path" must be a string, found integer)");
}

// The group's page script runs in the main frame only and equals the linux form of
// path_page_script.
TEST_F(ResolveDirectory, PageScriptDefinesThePathMember) {
  const auto script = group_.page_script();
  ASSERT_TRUE(script.has_value());
  EXPECT_TRUE(script->main_frame_only);
  EXPECT_EQ(script->text, path_page_script("linux"));
}

}  // namespace
}  // namespace velmora::shell::groups
