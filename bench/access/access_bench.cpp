#include <benchmark/benchmark.h>

#include <string_view>

#include "velmora/definition/access_check.hpp"
#include "velmora/definition/access_policy.hpp"

namespace {

using namespace velmora::definition;

void BM_BuildAccessPolicy(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(build_access_policy("main"));
}
BENCHMARK(BM_BuildAccessPolicy);

void check_key(benchmark::State& state, std::string_view key, std::string_view label) {
  const AccessPolicy policy = build_access_policy("main");
  const AccessRequest request{key, {OriginKind::Local, "https://app.velmora.dev/"}, label, label};
  for (auto _ : state) benchmark::DoNotOptimize(check_access(policy, request));
  state.SetItemsProcessed(state.iterations());  // calls per second
}

// Refused: the key has a grant, but not for this window.
void BM_CheckGranted(benchmark::State& state) { check_key(state, "plugin:window|title", "main"); }
void BM_CheckRefused(benchmark::State& state) { check_key(state, "plugin:window|title", "other"); }
void BM_CheckUnknown(benchmark::State& state) { check_key(state, "plugin:window|start_dragging", "main"); }
BENCHMARK(BM_CheckGranted);
BENCHMARK(BM_CheckRefused);
BENCHMARK(BM_CheckUnknown);

}  // namespace
