// A small program that stops in one of the ways the process can stop, so the
// process tests can watch it from outside. argv[1] picks the way:
//   main-thread            a fatal stop on the main thread
//   must-succeed WHICH     a failed must-succeed conversion (version, pattern)
//   thread [NAME]          a fatal stop on a second thread, named NAME if given
//   memory KIND BYTES      a block of BYTES that cannot be had (vector, aligned, nothrow)
// Each holds a Holder meanwhile, whose release shows on standard error.

#include "velmora/base/semantic_version.hpp"
#include "velmora/base/wildcard_pattern.hpp"
#include "velmora/platform/fatal_stop.hpp"
#include "velmora/platform/must_succeed.hpp"
#include "velmora/platform/standard_error.hpp"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace {

std::vector<std::string_view> arguments;

class Holder {
 public:
  explicit Holder(std::string_view marker) : marker_(marker) {}
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  ~Holder() { velmora::platform::write_standard_error(marker_); }

 private:
  std::string_view marker_;
};

std::string_view argument(std::size_t i) { return i < arguments.size() ? arguments[i] : std::string_view(); }

void stop_on_main_thread() {
  std::printf("output before the stop\n");
  Holder holder("holder released\n");
  velmora::platform::fatal_stop("stopped on purpose");
}

void fail_conversion() {
  Holder holder("holder released\n");
  if (argument(2) == "version") velmora::platform::must_succeed(velmora::base::SemanticVersion::parse("1.01.0"));
  if (argument(2) == "pattern") velmora::platform::must_succeed(velmora::base::WildcardPattern::compile("[main"));
}

void stop_on_thread() {
  std::optional<velmora::platform::FatalStop> stop;
  std::thread thread([&stop] {
    if (!argument(2).empty()) velmora::platform::set_current_thread_name(std::string(argument(2)));
    try {
      Holder holder("thread holder released\n");
      velmora::platform::fatal_stop("stopped on a thread");
    } catch (velmora::platform::FatalStop& caught) {
      stop = std::move(caught);
    }
  });
  thread.join();
  // As the start-up does with its context thread: the stop ends the process
  // from the main thread.
  if (stop) throw *stop;
}

void exhaust_memory() {
  Holder holder("holder released\n");
  const std::size_t bytes = std::strtoull(std::string(argument(3)).c_str(), nullptr, 10);
  if (argument(2) == "vector") {
    std::vector<std::byte> block(bytes);
    std::printf("got %zu bytes at %p\n", block.size(), static_cast<void*>(block.data()));
  } else if (argument(2) == "aligned") {
    void* block = ::operator new (bytes, std::align_val_t{64});
    std::printf("got a block at %p\n", block);
    ::operator delete (block, std::align_val_t{64});
  } else if (argument(2) == "nothrow") {
    char* block = new (std::nothrow) char[bytes];
    std::printf(block == nullptr ? "no block\n" : "got a block\n");
    delete[] block;
  }
}

void run() {
  const std::string_view way = argument(1);
  if (way == "main-thread") stop_on_main_thread();
  if (way == "must-succeed") fail_conversion();
  if (way == "thread") stop_on_thread();
  if (way == "memory") exhaust_memory();
}

}  // namespace

int main(int argc, char** argv) {
  arguments.assign(argv, argv + argc);
  return velmora::platform::run_catching_fatal_stop(run);
}
