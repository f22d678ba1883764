#pragma once
// A fresh folder of the test's own below the temporary folder, removed with
// everything in it at the end: browsing data and cache of one run, so that
// no page of another test is ever served from a cache under the same address.

#include <filesystem>
#include <string>

namespace velmora::test_support::webview {

class ScratchFolder {
 public:
  // The folder's name begins with "velmora-<tag>-".
  explicit ScratchFolder(const std::string& tag);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace velmora::test_support::webview
