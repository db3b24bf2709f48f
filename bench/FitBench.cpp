// FitLegoBricks (with the counting of cells before it) at five mosaic sizes
// on the sample photo matched to the built-in table (8 colours, 14 shapes)
// and to a 150-colour table (one 1 x 1 shape). time_per_stud, the CPU time
// per stud, should stay flat as the mosaic grows.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "layout/BrickFitting.h"

namespace tessellora::bench {
namespace {

void FitBench(benchmark::State& state, const ColourTable& fitTable) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const Image& matched = Matched(SamplePhoto(), fitTable, width, height);
  ColourTable table = fitTable;
  for (auto _ : state) {
    Progress progress;
    LayoutGrid layout;
    const auto cells = CountCellsPerColour(matched, table, progress);
    const FitResult fit = FitLegoBricks(matched, cells, table, layout, FitOptions{}, progress);
    benchmark::DoNotOptimize(fit.TotalCost);
  }
  const double studs = static_cast<double>(width) * height;
  state.SetItemsProcessed(state.iterations() * width * height);
  // CPU seconds per stud (shown as e.g. "21.5ns").
  state.counters["time_per_stud"] =
      benchmark::Counter(studs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FitLegoBricks_Builtin(benchmark::State& state) {
  FitBench(state, BuiltinTable());
}
void BM_FitLegoBricks_150(benchmark::State& state) {
  FitBench(state, WideTable());
}

// Widths 96 .. 1296 studs at the photo's proportions.
void MosaicSizes(benchmark::internal::Benchmark* b) {
  b->Args({96, 84})->Args({256, 223})->Args({512, 446})->Args({1024, 893})->Args({1296, 1130});
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_FitLegoBricks_Builtin)->Apply(MosaicSizes);
BENCHMARK(BM_FitLegoBricks_150)->Apply(MosaicSizes);

}  // namespace
}  // namespace tessellora::bench
