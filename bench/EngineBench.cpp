// ResampleAndMatch at three mosaic sizes with the built-in table (8 colours)
// and a 150-colour table, from the sample photo at 1296 pixels, with each
// colour metric, and the matches of colour limiting.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "engine/ColourLimiting.h"
#include "engine/ResampleAndMatch.h"

namespace tessellora::bench {
namespace {

void MatchBench(benchmark::State& state, const ColourTable& table, bool useHue,
                ColourMetric metric = ColourMetric::Rgb) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const Image& photo = SamplePhoto();
  MosaicSettings settings;
  settings.AutoCrop = false;
  settings.UseHue = useHue;
  settings.Metric = metric;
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
// The 150 colours measured by each metric (0 RGB, 1 CIE76, 2 CIE94, 3 CIEDE2000).
void BM_ResampleAndMatch_150_Metric(benchmark::State& state) {
  MatchBench(state, WideTable(), false, static_cast<ColourMetric>(state.range(2)));
}

// The matches of colour limiting at width x height studs from the 150-colour
// table down to 20 at speed 5, each stud counted as a 1 x 1 piece (the
// fitting is left out): every round matched afresh (reuse 0) or from the
// kept work of the first match (reuse 1), as CreateMosaic does.
void BM_LimitingMatches(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const bool reuse = state.range(2) != 0;
  const Image& photo = SamplePhoto();
  MosaicSettings settings;
  settings.SetLimit = true;
  settings.MaxColours = 20;
  settings.Iterate = true;
  settings.IterationSpeed = 5;
  Logbook log;
  int rounds = 0;
  for (auto _ : state) {
    ColourTable table = WideTable();
    MatchReuse kept;
    MatchRequest request;
    request.width = width;
    request.height = height;
    request.settings = &settings;
    if (reuse) request.reuse = &kept;
    Progress progress;
    MatchResult match = ResampleAndMatch(photo, table, request, progress, log);
    LimitSteps steps;
    steps.CountAndFit = [&] {
      for (int c = 0; c < table.ColourCount; ++c) table.BrickUsed(0, c) = 0;
      for (int y = 0; y < match.grid.Height(); ++y)
        for (int x = 0; x < match.grid.Width(); ++x) ++table.BrickUsed(0, match.grid(x, y));
    };
    steps.Rematch = [&] {
      match = ResampleAndMatch(photo, table, request, progress, log);
      ++rounds;
    };
    bool iterating = false;
    LimitColours(table, settings, iterating, steps);
    benchmark::DoNotOptimize(match.grid(0, 0));
  }
  state.counters["matches"] = benchmark::Counter(rounds + static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kAvgIterations);
}

#define MOSAIC_SIZES Args({96, 84})->Args({256, 223})->Args({1296, 1130})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ResampleAndMatch_Builtin)->MOSAIC_SIZES->UseRealTime();
BENCHMARK(BM_ResampleAndMatch_150)->MOSAIC_SIZES->UseRealTime();
BENCHMARK(BM_LimitingMatches)
    ->Args({1024, 893, 0})
    ->Args({1024, 893, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ResampleAndMatch_150_Hue)->Args({1296, 1130})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResampleAndMatch_150_Metric)
    ->ArgsProduct({{36}, {36}, {0, 1, 2, 3}})
    ->ArgsProduct({{96}, {84}, {0, 1, 2, 3}})
    ->ArgsProduct({{1296}, {1130}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tessellora::bench
