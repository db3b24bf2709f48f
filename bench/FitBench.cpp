// FitLegoBricks at three mosaic sizes on the sample photo matched to the
// built-in table (8 colours, 14 shapes).

#include <benchmark/benchmark.h>

#include <map>

#include "BenchSupport.h"
#include "engine/ResampleAndMatch.h"
#include "layout/BrickFitting.h"

namespace tessellora::bench {
namespace {

const Image& Matched(int width, int height) {
  static std::map<std::pair<int, int>, Image> cache;
  auto it = cache.find({width, height});
  if (it != cache.end()) return it->second;
  MosaicSettings settings;
  MatchRequest request;
  request.width = width;
  request.height = height;
  request.settings = &settings;
  Progress progress;
  Logbook log;
  MatchResult result = ResampleAndMatch(SamplePhoto(), BuiltinTable(), request, progress, log);
  return cache.emplace(std::make_pair(width, height), std::move(result.matched)).first->second;
}

void BM_FitLegoBricks(benchmark::State& state) {
  const Image& matched = Matched(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  ColourTable table = BuiltinTable();
  for (auto _ : state) {
    Progress progress;
    LayoutGrid layout;
    const auto cells = CountCellsPerColour(matched, table, progress);
    const FitResult fit = FitLegoBricks(matched, cells, table, layout, FitOptions{}, progress);
    benchmark::DoNotOptimize(fit.TotalCost);
  }
  state.SetItemsProcessed(state.iterations() * matched.width() * matched.height());
}
BENCHMARK(BM_FitLegoBricks)
    ->Args({96, 84})
    ->Args({256, 223})
    ->Args({1296, 1130})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessellora::bench
