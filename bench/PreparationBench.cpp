// Source preparation on a picture of the largest mosaic side, 1296 x 1296:
// the photo filter as its opacity slider moves (a mode that works channel by
// channel through lookup tables and modes that work on the whole pixel), and
// every step at once as a creation prepares the picture; and the previews
// of the window's page.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "core/Image.h"
#include "core/MosaicSettings.h"
#include "engine/SourcePreparation.h"
#include "imaging/Blend.h"
#include "imaging/Imaging.h"

namespace {

using tessellora::Image;

// Smooth gradients with grain, so that neighbouring pixels differ.
const Image& Picture() {
  static const Image picture = [] {
    Image image(1296, 1296);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> grain(-12, 12);
    auto channel = [&](int v) { return static_cast<uint32_t>(std::clamp(v + grain(random), 0, 255)); };
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        image.at(x, y) = 0xFF000000u | channel(x * 255 / 1296) << 16 | channel(y * 255 / 1296) << 8 |
                         channel((x + y) * 255 / 2592);
      }
    }
    return image;
  }();
  return picture;
}

// The copy of the picture each step blends is made outside the timing.
void BM_BlendFill(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  Image picture = Picture();
  for (auto _ : state) {
    state.PauseTiming();
    picture = Picture();
    state.ResumeTiming();
    const bool done = tessellora::BlendFill(picture, 0xFF3080C0u, mode, 160);
    benchmark::DoNotOptimize(done);
    benchmark::DoNotOptimize(picture.data());
  }
  state.SetLabel(std::string(tessellora::kBlendModeNames[static_cast<size_t>(mode)]));
  state.counters["megapixels"] = static_cast<double>(picture.width()) * picture.height() / 1e6;
}
BENCHMARK(BM_BlendFill)
    ->ArgNames({"mode"})
    ->Arg(tessellora::BlendModeIndex("Overlay"))
    ->Arg(tessellora::BlendModeIndex("Hue"))
    ->Arg(tessellora::BlendModeIndex("Dubois"))
    ->Arg(tessellora::BlendModeIndex("Luminosity II"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Weights, contrast, saturation, the photo filter (a whole-pixel mode) and
// the chroma key with feathering, from the base picture.
void BM_PrepareEveryStep(benchmark::State& state) {
  tessellora::MosaicSettings settings;
  settings.RedWeight = 4;
  settings.GreenWeight = -2;
  settings.BlueWeight = 1;
  settings.Contrast = 10;
  settings.Saturation = 8;
  settings.ApplyFilter = true;
  settings.FilterColor = 0x00C08030;
  settings.FilterEffect = tessellora::BlendModeIndex("Color");
  settings.KeyColour = 0x00404040;
  settings.KeyTolerance = 8;
  settings.KeyFeather = 3;
  for (auto _ : state) {
    const Image prepared = tessellora::PreparedWithKey(Picture(), settings);
    benchmark::DoNotOptimize(prepared.data());
  }
  state.counters["megapixels"] = 1296.0 * 1296.0 / 1e6;
}
BENCHMARK(BM_PrepareEveryStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the window's page makes while a slider moves, from its copy of the
// picture reduced to 400 pixels: the adjusted, filtered and keyed previews
// and the colour chart.
void BM_PagePreviews(benchmark::State& state) {
  const Image reduced = tessellora::Resample(Picture(), 400, 400, tessellora::ResampleFilter::Linear);
  tessellora::MosaicSettings settings;
  settings.Contrast = 10;
  settings.Saturation = 8;
  settings.ApplyFilter = true;
  settings.FilterColor = 0x00C08030;
  settings.FilterEffect = tessellora::BlendModeIndex("Color");
  settings.KeyColour = 0x00404040;
  settings.KeyFeather = 3;
  for (auto _ : state) {
    const Image adjusted = tessellora::AdjustedPicture(reduced, settings);
    const Image filtered = tessellora::FilteredPicture(adjusted, settings);
    const std::optional<Image> keyed = tessellora::KeyedPicture(adjusted, settings);
    const Image chart = tessellora::PictureColourChart(adjusted, 400, 400, 124);
    benchmark::DoNotOptimize(filtered.data());
    benchmark::DoNotOptimize(keyed->data());
    benchmark::DoNotOptimize(chart.data());
  }
}
BENCHMARK(BM_PagePreviews)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
