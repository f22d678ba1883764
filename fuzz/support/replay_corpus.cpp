// Feeds every file of the given folders to the fuzz target it is linked
// with, once each, in name order: the seed corpus run as an ordinary test,
// built without libFuzzer. A crash or a failed property ends the run.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> corpus_files(int argc, char** argv) {
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    for (const auto& entry : fs::directory_iterator(argv[i]))
      if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

void replay(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A buffer of exactly the input's size, as libFuzzer hands it over, so that
  // the sanitizers see a read past its end.
  const auto input = std::make_unique<std::uint8_t[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), input.get());
  std::fprintf(stderr, "%s\n", file.c_str());
  LLVMFuzzerTestOneInput(input.get(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  const auto files = corpus_files(argc, argv);
  // An empty or misnamed folder would pass without testing anything.
  if (files.empty()) {
    std::fprintf(stderr, "no corpus files in the given folders\n");
    return 1;
  }
  for (const auto& file : files) replay(file);
  std::fprintf(stderr, "%zu inputs replayed\n", files.size());
  return 0;
}
