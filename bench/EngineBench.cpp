// ResampleAndMatch at three mosaic sizes with the built-in table (8 colours)
// and a 150-colour table, from the sample photo at 1296 pixels.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "engine/ResampleAndMatch.h"

namespace tessellora::bench {
namespace {

void MatchBench(benchmark::State& state, const ColourTable& table, bool useHue) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const Image& photo = SamplePhoto();
  MosaicSettings settings;
  settings.AutoCrop = false;
  settings.UseHue = useHue;
  MatchRequest request;
  request.width = width;
  request.height = height;
  request.settings = &settings;
  Logbook log;
  for (auto _ : state) {
    Progress progress;
    MatchResult result = ResampleAndMatch(photo, table, request, progress, log);
    benchmark::DoNotOptimize(result.grid(0, 0));
  }
  state.SetItemsProcessed(state.iterations() * width * height);
}

void BM_ResampleAndMatch_Builtin(benchmark::State& state) {
  MatchBench(state, BuiltinTable(), false);
}
void BM_ResampleAndMatch_150(benchmark::State& state) {
  MatchBench(state, WideTable(), false);
}
void BM_ResampleAndMatch_150_Hue(benchmark::State& state) {
  MatchBench(state, WideTable(), true);
}

#define MOSAIC_SIZES Args({96, 84})->Args({256, 223})->Args({1296, 1130})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ResampleAndMatch_Builtin)->MOSAIC_SIZES->UseRealTime();
BENCHMARK(BM_ResampleAndMatch_150)->MOSAIC_SIZES->UseRealTime();
BENCHMARK(BM_ResampleAndMatch_150_Hue)->Args({1296, 1130})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tessellora::bench
