// FitLegoBricks at three mosaic sizes on the sample photo matched to the
// built-in table (8 colours, 14 shapes).

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "layout/BrickFitting.h"

namespace tessellora::bench {
namespace {

void BM_FitLegoBricks(benchmark::State& state) {
  const Image& matched =
      Matched(SamplePhoto(), static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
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
