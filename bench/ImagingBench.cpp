// The picture layer's hot paths: resampling a loaded photograph to mosaic
// sizes and back up to the working size, decoding a JPEG and a PNG, and
// writing a rendered mosaic as PNG.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "BenchSupport.h"
#include "core/Numbers.h"
#include "imaging/Imaging.h"
#include "imaging/ImagingInternal.h"
#include "render/Renderer.h"

namespace {

using tessellora::Image;
using tessellora::ResampleFilter;

// A photograph-like 1296 x 972 picture: smooth gradients with grain.
const Image& Photograph() {
  static const Image picture = [] {
    Image image(1296, 972);
    std::mt19937 random(1);
    std::uniform_int_distribution<int> grain(-12, 12);
    auto channel = [&](int v) { return static_cast<uint32_t>(std::clamp(v + grain(random), 0, 255)); };
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        image.at(x, y) = 0xFF000000u | channel(x * 255 / 1296) << 16 | channel(y * 255 / 972) << 8 |
                         channel((x + y) * 255 / 2268);
      }
    }
    return image;
  }();
  return picture;
}

void BM_Resample(benchmark::State& state) {
  const Image& source = Photograph();
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const auto filter = static_cast<ResampleFilter>(state.range(2));
  for (auto _ : state) {
    Image target = tessellora::Resample(source, width, height, filter);
    benchmark::DoNotOptimize(target.data());
  }
  state.SetLabel(filter == ResampleFilter::Linear ? "linear" : "bicubic");
}
BENCHMARK(BM_Resample)
    ->ArgNames({"w", "h", "filter"})
    ->Args({96, 84, static_cast<int>(ResampleFilter::Linear)})
    ->Args({96, 84, static_cast<int>(ResampleFilter::Bicubic)})
    ->Args({256, 223, static_cast<int>(ResampleFilter::Linear)})
    ->Args({256, 223, static_cast<int>(ResampleFilter::Bicubic)})
    ->Args({1296, 1130, static_cast<int>(ResampleFilter::Linear)})
    ->Args({1296, 1130, static_cast<int>(ResampleFilter::Bicubic)})
    ->Unit(benchmark::kMillisecond);

// The sample photographs ship in resources/samples.
std::string SamplePath(const std::string& name) {
  return std::string(TESSELLORA_SAMPLES) + "/" + name;
}

void BM_LoadPictureSampleJpeg(benchmark::State& state) {
  const std::string path = SamplePath("hubble_deep_field.jpg");
  if (!tessellora::LoadPicture(path).ok()) {
    state.SkipWithError(("no sample photograph at " + path).c_str());
    return;
  }
  for (auto _ : state) {
    auto picture = tessellora::LoadPicture(path);
    benchmark::DoNotOptimize(picture.ok());
  }
}
BENCHMARK(BM_LoadPictureSampleJpeg)->Unit(benchmark::kMillisecond);

void BM_LoadJpegFromMemory(benchmark::State& state) {
  const std::string bytes = tessellora::EncodeJpeg(Photograph(), 90).value();
  for (auto _ : state) {
    auto picture = tessellora::DecodePicture(bytes);
    benchmark::DoNotOptimize(picture.ok());
  }
}
BENCHMARK(BM_LoadJpegFromMemory)->Unit(benchmark::kMillisecond);

// The sample photo at 1296 x 1130 as a PNG file in memory, decoded by
// libpng (0) and by our decoder (1).
void BM_DecodePng(benchmark::State& state) {
  const std::string bytes = tessellora::EncodePng(tessellora::bench::SamplePhoto()).value();
  const bool ours = state.range(0) != 0;
  for (auto _ : state) {
    auto picture = ours ? tessellora::imaging::DecodePng(bytes, tessellora::kMaxPicturePixels)
                        : tessellora::imaging::DecodePngWithLibpng(bytes, tessellora::kMaxPicturePixels);
    benchmark::DoNotOptimize(picture.ok());
  }
}
BENCHMARK(BM_DecodePng)->ArgNames({"ours"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The result picture of the sample photo fitted at width x height studs with
// its studs drawn, at the pixels per stud of the output size rule, as the
// create command renders it.
const Image& RenderedMosaic(int width, int height) {
  static std::map<std::pair<int, int>, Image> made;
  auto& picture = made[{width, height}];
  if (picture.empty()) {
    const tessellora::bench::FittedMosaic& fitted =
        tessellora::bench::Fitted(tessellora::bench::SamplePhoto(), width, height);
    tessellora::ColourTable table = fitted.table;
    tessellora::ComputeColourShades(table, 5, 4);
    tessellora::RenderOptions options;
    options.StudPixels = std::min(
        60, tessellora::Round(6221.0 * std::pow(static_cast<double>(std::max(width, height)), -0.972)));
    picture = tessellora::RenderMosaic(fitted.layout, table, options);
    tessellora::BuilderScale builder;
    tessellora::RenderStuds(picture, fitted.layout, options, builder);
  }
  return picture;
}

// Writing the result picture as PNG: libpng with its per-row filter choice
// (0) and what EncodePng does (1: the strip encoder at these sizes). The
// counter is the file's size.
void BM_EncodePngRenderedMosaic(benchmark::State& state) {
  const Image& picture = RenderedMosaic(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const bool current = state.range(2) != 0;
  size_t bytes = 0;
  for (auto _ : state) {
    auto file =
        current ? tessellora::EncodePng(picture) : tessellora::imaging::EncodePngWithLibpng(picture, false);
    bytes = file.value().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["megapixels"] = static_cast<double>(picture.width()) * picture.height() / 1e6;
}
BENCHMARK(BM_EncodePngRenderedMosaic)
    ->ArgNames({"w", "h", "strips"})
    ->Args({1024, 893, 0})
    ->Args({1024, 893, 1})
    ->Args({1296, 1130, 0})
    ->Args({1296, 1130, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
