// LayOutMinisteck (with the colour grid before it)
// at five mosaic sizes on the sample photo matched to our Ministeck table (23
// colours, five pieces), seeded so that every run lays out the same pieces;
// and the drawing of the finished layout. time_per_stud should stay flat as
// the mosaic grows.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "app/CreateMosaic.h"
#include "layout/Ministeck.h"
#include "render/Renderer.h"

namespace tessellora::bench {
namespace {

const ColourTable& MinisteckTable() {
  static const ColourTable table = ReadTable(std::string(TESSELLORA_RESOURCES) + "/tables/Ministeck.xml");
  return table;
}

void PerStud(benchmark::State& state, int width, int height) {
  state.SetItemsProcessed(state.iterations() * width * height);
  state.counters["time_per_stud"] =
      benchmark::Counter(static_cast<double>(width) * height,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LayOutMinisteck(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const Image& matched = Matched(SamplePhoto(), MinisteckTable(), width, height);
  ColourTable table = MinisteckTable();
  MinisteckOptions options;
  options.Seed = 2026;
  for (auto _ : state) {
    Progress progress;
    LayoutGrid layout;
    const MinisteckResult laid =
        LayOutMinisteck(MinisteckColours(matched, table, Image()), table, layout, options, progress);
    benchmark::DoNotOptimize(laid.price.Cost);
  }
  PerStud(state, width, height);
}

void BM_RenderMinisteck(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const Image& matched = Matched(SamplePhoto(), MinisteckTable(), width, height);
  ColourTable table = MinisteckTable();
  ComputeColourShades(table, 5, 4);
  Progress progress;
  LayoutGrid layout;
  MinisteckOptions options;
  options.Seed = 2026;
  LayOutMinisteck(MinisteckColours(matched, table, Image()), table, layout, options, progress);
  RenderOptions render;
  render.Ministeck = true;
  render.StudPixels = PixelsPerStud(width, height, 20);  // as the mosaic draws it
  for (auto _ : state) benchmark::DoNotOptimize(RenderMosaic(layout, table, render).width());
  PerStud(state, width, height);
}

void MosaicSizes(benchmark::internal::Benchmark* b) {
  b->Args({96, 84})->Args({256, 223})->Args({512, 446})->Args({1024, 893})->Args({1296, 1130});
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_LayOutMinisteck)->Apply(MosaicSizes);
BENCHMARK(BM_RenderMinisteck)->Apply(MosaicSizes);

}  // namespace
}  // namespace tessellora::bench
