/*
 * Tests fixed_runtime_folder. A relative configured path is joined onto the executable's folder
 * and then normalised, while an absolute path is only normalised. Without a usable executable
 * folder, the result is empty.
 */
#include <gtest/gtest.h>

#include "velmora/shell/application/runtime_folder.hpp"

namespace velmora::shell::application {
namespace {

struct RuntimeFolderCase {
  std::optional<std::filesystem::path> executable;
  std::filesystem::path configured;
  std::optional<std::filesystem::path> expected;
};

TEST(FixedRuntimeFolder, JoinsTheConfiguredPathOntoTheExecutablesFolder) {
  // The executable's own name is dropped first, so "runtime" resolves against /opt/velmora, and
  // "../shared/runtime" against /opt.
  const std::vector<RuntimeFolderCase> cases{
      {"/opt/velmora/velmora", "runtime", "/opt/velmora/runtime"},
      {"/opt/velmora/velmora", "/usr/lib/web-runtime", "/usr/lib/web-runtime"},
      {"/opt/velmora/velmora", "./runtime/./current", "/opt/velmora/runtime/current"},
      {"/opt/velmora/velmora", "../shared/runtime", "/opt/shared/runtime"},
      // ".." never climbs above the root.
      {"/velmora", "../../runtime", "/runtime"},
      {"/opt/velmora/velmora", "/usr/lib/../lib/runtime", "/usr/lib/runtime"},
      // Without an executable path, or one without a folder, nothing is set.
      {std::nullopt, "runtime", std::nullopt},
      {"velmora", "runtime", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fixed_runtime_folder(c.executable, c.configured), c.expected)
        << c.executable.value_or("(none)") << " + " << c.configured;
  }
}

}  // namespace
}  // namespace velmora::shell::application
