/*
 * Tests how home() and data_home() choose folders from HOME, XDG_DATA_HOME and the password
 * database. The UserFolders fixture reads both variables when it is constructed. TearDown writes
 * the saved values back, or unsets a variable that was absent, so each test may change them freely
 * with set.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "velmora/platform/xdg_directories.hpp"

namespace velmora::platform::xdg {
namespace {

// HOME and XDG_DATA_HOME set for one test and put back afterwards.
class UserFolders : public ::testing::Test {
 protected:
  void TearDown() override {
    put_back("HOME", home_);
    put_back("XDG_DATA_HOME", data_);
  }
  // A null value unsets the variable, which is how the cases test an absent HOME or XDG_DATA_HOME.
  static void set(const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); }

 private:
  static std::optional<std::string> read(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static void put_back(const char* name, const std::optional<std::string>& value) {
    set(name, value ? value->c_str() : nullptr);
  }
  std::optional<std::string> home_ = read("HOME");
  std::optional<std::string> data_ = read("XDG_DATA_HOME");
};

// The expected fallback: the home folder of the current user, taken from the password database.
std::string password_database_home() { return getpwuid(getuid())->pw_dir; }

TEST_F(UserFolders, OnlyAnAbsoluteHomeCountsElseThePasswordDatabase) {
  struct Case {
    const char* home;
    std::string expected;
  };
  // A relative, empty or unset HOME all fall back to the password database. Because XDG_DATA_HOME
  // is unset, data_home is that home plus /.local/share.
  for (const Case& c : {Case{"/home/someone", "/home/someone"}, Case{"relative/home", password_database_home()},
                        Case{"", password_database_home()}, Case{nullptr, password_database_home()}}) {
    set("HOME", c.home);
    set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(home(), c.expected) << (c.home ? c.home : "(unset)");
    EXPECT_EQ(data_home(), c.expected + "/.local/share") << (c.home ? c.home : "(unset)");
  }
}

TEST_F(UserFolders, OnlyAnAbsoluteDataHomeCounts) {
  set("HOME", "/home/someone");
  set("XDG_DATA_HOME", "/data");
  EXPECT_EQ(data_home(), "/data");
  set("XDG_DATA_HOME", "relative/data");
  // A relative XDG_DATA_HOME is ignored, so data_home falls back to HOME plus /.local/share.
  EXPECT_EQ(data_home(), "/home/someone/.local/share");
}

}  // namespace
}  // namespace velmora::platform::xdg
