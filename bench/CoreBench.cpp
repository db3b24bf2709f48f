// Hot helpers of the core: the candidate sort runs once per matched pixel
// whose best distance is shared, and the dataset reader runs at every table
// or project load.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/Numbers.h"

namespace {

void BM_SortCandidates(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::mt19937 random(42);
  std::uniform_int_distribution<int32_t> distance(0, 765);
  std::vector<int32_t> keys(static_cast<size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) keys[static_cast<size_t>(i)] = distance(random);
  std::vector<int32_t> d(keys.size());
  std::vector<int32_t> c(keys.size());
  for (auto _ : state) {
    d = keys;
    for (int i = 1; i <= n; ++i) c[static_cast<size_t>(i)] = i;
    tessellora::SortCandidates(d, c, n);
    benchmark::DoNotOptimize(c.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SortCandidates)->Arg(8)->Arg(40)->Arg(150)->Arg(300);

}  // namespace
