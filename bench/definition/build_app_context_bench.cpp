// The one build of the application definition that runs before the window
// opens: the configuration, the package description and the access policy
// with its 92 compiled grants.

#include <benchmark/benchmark.h>

#include "velmora/definition/app_context.hpp"

namespace {

void BM_BuildAppContext(benchmark::State& state) {
  for (auto _ : state) {
    auto context = velmora::definition::build_app_context(velmora::assets::FrontEndAssetSet::empty());
    benchmark::DoNotOptimize(context);
  }
}
BENCHMARK(BM_BuildAppContext)->Unit(benchmark::kMicrosecond);

}  // namespace
