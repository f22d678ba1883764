/*
 * Creates a uniquely named folder under the system temporary directory, such as
 * velmora-wayland-XXXXXX with the Xs filled in, and removes it with everything inside on
 * destruction, ignoring errors.
 */
#include "velmora/test_support/webview/scratch_folder.hpp"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace velmora::test_support::webview {

ScratchFolder::ScratchFolder(const std::string& tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("velmora-" + tag + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace velmora::test_support::webview
