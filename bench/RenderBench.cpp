// RenderMosaic followed by RenderStuds at three mosaic sizes, on a layout of
// random bricks from 1 x 1 to 2 x 4 in 40 colours. The pixels per stud follow
// the output size rule Round(6221 x max(W, H)^-0.972), at most 60: 60 for
// 96 x 84, 28 for 256 x 223 and 6 for 1296 x 1130. The Builder's four stud
// pictures, written on request, are measured on their own.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "BenchSupport.h"
#include "core/Numbers.h"
#include "render/Renderer.h"

namespace tessellora::bench {
namespace {

int StudPixelsFor(int width, int height) {
  return std::min(60, Round(6221.0 * std::pow(std::max(width, height), -0.972)));
}

// Covers the grid row by row: at each free cell a random footprint of the
// twelve from 1 x 1 to 4 x 2 is tried, shrinking to 1 x 1 where it does not fit.
LayoutGrid RandomLayout(int width, int height, int colours) {
  static const int kFootprints[][2] = {{1, 1}, {1, 2}, {2, 1}, {1, 3}, {3, 1}, {1, 4},
                                       {4, 1}, {2, 2}, {2, 3}, {3, 2}, {2, 4}, {4, 2}};
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> pickShape(0, 11);
  std::uniform_int_distribution<int> pickColour(0, colours - 1);
  LayoutGrid layout(width, height);
  std::vector<char> taken(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  auto free = [&](int x, int y) {
    return x < width && y < height && taken[static_cast<size_t>(y) * static_cast<size_t>(width) + x] == 0;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!free(x, y)) continue;
      const int* shape = kFootprints[pickShape(random)];
      int across = shape[0];
      int down = shape[1];
      bool fits = true;
      for (int j = 0; j < down && fits; ++j) {
        for (int i = 0; i < across && fits; ++i) fits = free(x + i, y + j);
      }
      if (!fits) across = down = 1;
      for (int j = 0; j < down; ++j) {
        for (int i = 0; i < across; ++i) {
          taken[static_cast<size_t>(y + j) * static_cast<size_t>(width) + x + i] = 1;
        }
      }
      layout(x, y) = {pickColour(random), across, down};
    }
  }
  return layout;
}

void BM_RenderMosaicAndStuds(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  ColourTable table = MakeWideTable(40);
  ComputeColourShades(table, 5, 4);
  const LayoutGrid layout = RandomLayout(width, height, table.ColourCount);
  RenderOptions options;
  options.StudPixels = StudPixelsFor(width, height);
  for (auto _ : state) {
    Image result = RenderMosaic(layout, table, options);
    BuilderScale builder;
    RenderStuds(result, layout, options, builder);
    benchmark::DoNotOptimize(result.data());
  }
  state.counters["stud_pixels"] = options.StudPixels;
  state.counters["megapixels"] =
      static_cast<double>(options.StudPixels) * width * options.StudPixels * height / 1e6;
}

BENCHMARK(BM_RenderMosaicAndStuds)
    ->ArgNames({"w", "h"})
    ->Args({96, 84})
    ->Args({256, 223})
    ->Args({1296, 1130})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_WriteBuilderStudPictures(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const LayoutGrid layout = RandomLayout(width, height, 40);
  RenderOptions options;
  options.StudPixels = StudPixelsFor(width, height);
  char folder[] = "/tmp/tessellora-bench-XXXXXX";
  if (::mkdtemp(folder) == nullptr) std::exit(1);
  options.TempFolder = folder;
  Logbook log;
  for (auto _ : state) {
    BuilderScale builder;
    if (!WriteBuilderStudPictures(layout, options, builder, log)) std::exit(1);
  }
  // The pictures of the largest case take 600 MB: none is left behind.
  for (const char* name : {"cstuds~.bmp", "studs~.bmp", "bstuds~.bmp", "sstuds~.bmp"})
    std::remove((options.TempFolder + "/" + name).c_str());
  ::rmdir(folder);
  state.counters["stud_pixels"] = options.StudPixels;
}

BENCHMARK(BM_WriteBuilderStudPictures)
    ->ArgNames({"w", "h"})
    ->Args({96, 84})
    ->Args({256, 223})
    ->Args({512, 446})
    ->Args({1296, 1130})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tessellora::bench
