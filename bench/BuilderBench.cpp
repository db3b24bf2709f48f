// The Builder's layers of the cat at 256 x 256 studs fitted with the
// built-in table: the studs are drawn at 28 pixels, so the layers are made
// at the Builder's 12 (3072 x 3072 pixels, one per colour used), and the
// same layers written as a Photoshop file in memory.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "builder/BuilderModel.h"
#include "builder/PsdWriter.h"
#include "render/Renderer.h"

namespace tessellora::bench {
namespace {

struct BuilderInput {
  ColourTable table;
  LayoutGrid layout;
  CellBrickMap cells;
  float cost = 0.0f;
  Image result;
  Logbook log;
  RenderOptions options;

  BuilderInput() {
    const FittedMosaic& fitted = Fitted(CatPhoto(), 256, 256);
    table = fitted.table;
    layout = fitted.layout;
    cost = fitted.totalCost;
    cells = BuildBricks(layout);
    ComputeColourShades(table, 5, 4);
    options.StudPixels = 28;
  }
  BuilderTarget Target() {
    return BuilderTarget{table, layout, cells, cost, result, log, options, BuilderCellSize(28, 1.0f)};
  }
};

BuilderInput& Input() {
  static BuilderInput input;
  return input;
}

void BM_BuilderCreateLayers(benchmark::State& state) {
  BuilderInput& input = Input();
  const BuilderTarget target = input.Target();
  size_t layers = 0;
  for (auto _ : state) {
    Progress progress;
    Result<BuilderLayers> built = CreateLayers(target, progress);
    if (!built) {
      state.SkipWithError(built.error().c_str());
      return;
    }
    layers = built->layers.size();
    benchmark::DoNotOptimize(built->background.data());
  }
  state.counters["layers"] = static_cast<double>(layers);
}
BENCHMARK(BM_BuilderCreateLayers)->Unit(benchmark::kMillisecond);

void BM_BuilderEncodePsd(benchmark::State& state) {
  BuilderInput& input = Input();
  Progress progress;
  Result<BuilderLayers> built = CreateLayers(input.Target(), progress);
  if (!built) {
    state.SkipWithError(built.error().c_str());
    return;
  }
  PsdDocument document{built->background.width(), built->background.height(), {}, nullptr};
  document.layers.push_back(PsdLayer{"Background", &built->background, true});
  for (const BuilderLayer& layer : built->layers)
    document.layers.push_back(PsdLayer{layer.name, &layer.picture, true});
  size_t bytes = 0;
  for (auto _ : state) {
    Result<std::string> file = EncodePsd(document);
    bytes = file ? file->size() : 0;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["megabytes"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_BuilderEncodePsd)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessellora::bench
