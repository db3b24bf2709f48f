// WritePdfBlueprint for a 96 x 84 and a 256 x 223 mosaic of the cat sample
// (chelsea.png) and a 1296 x 1130 mural of the sample photo
// (hubble_deep_field.jpg), matched to the built-in table and fitted with its
// bricks, on A4 at 32 studs a page. The cover picture is the rendered result
// at the output size rule's pixels per stud (60, 28 and 6). The file size is
// reported as a counter; the files are left in /tmp/tessellora-bench/pdf for
// a look.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "BenchSupport.h"
#include "core/Files.h"
#include "core/Numbers.h"
#include "output/PdfBlueprint.h"
#include "output/PdfBlueprintParts.h"
#include "render/Renderer.h"

namespace tessellora::bench {
namespace {

struct Mosaic {
  const FittedMosaic* fitted = nullptr;
  ColourTable table;  // with its shades
  Image result;
};

const Mosaic& MosaicOf(const Image& photo, int width, int height) {
  static std::map<std::tuple<const Image*, int, int>, Mosaic> cache;
  if (auto it = cache.find({&photo, width, height}); it != cache.end()) return it->second;
  Mosaic m;
  m.fitted = &Fitted(photo, width, height);
  m.table = m.fitted->table;
  ComputeColourShades(m.table, 5, 4);
  RenderOptions render;
  render.StudPixels = std::min(60, Round(6221.0 * std::pow(std::max(width, height), -0.972)));
  m.result = RenderMosaic(m.fitted->layout, m.table, render);
  BuilderScale builder;
  RenderStuds(m.result, m.fitted->layout, render, builder);
  return cache.emplace(std::make_tuple(&photo, width, height), std::move(m)).first->second;
}

void WritePdf(benchmark::State& state, const Image& photo, const std::string& project,
              const std::string& stem) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const Mosaic& mosaic = MosaicOf(photo, width, height);
  BlueprintInputs in;
  in.table = &mosaic.table;
  in.layout = &mosaic.fitted->layout;
  in.result = &mosaic.result;
  in.texts = &LanguageTexts::BuiltinEnglish();
  in.MosaicWidth = width;
  in.MosaicHeight = height;
  in.TotalCost = mosaic.fitted->totalCost;
  in.ProjectName = project;
  in.SizeText = "Size: " + std::to_string(width * 8 / 10) + " x " + std::to_string(height * 8 / 10) + " cm";
  PdfOptions options;
  const std::time_t now = std::time(nullptr);
  options.Date = *std::localtime(&now);
  const std::string folder = "/tmp/tessellora-bench/pdf";
  if (!EnsureDirectory(folder)) std::exit(1);
  const std::string file =
      folder + "/" + stem + "-" + std::to_string(width) + "x" + std::to_string(height) + ".pdf";
  for (auto _ : state) {
    Progress progress;
    const PdfWritten written = WritePdfBlueprint(file, in, options, progress);
    if (!written.status) state.SkipWithError(written.status.error().c_str());
  }
  std::error_code ec;
  state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(file, ec)) / 1024.0;
  state.counters["pages"] = PdfPageCount(in, options);
  state.counters["picture_px"] = static_cast<double>(mosaic.result.width()) * mosaic.result.height();
}

void BM_WritePdfBlueprint(benchmark::State& state) {
  WritePdf(state, CatPhoto(), "chelsea", "cat");
}

BENCHMARK(BM_WritePdfBlueprint)
    ->ArgNames({"w", "h"})
    ->Args({96, 84})
    ->Args({256, 223})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A mural at the largest width: some 1400 stud pages, where the drawing of
// the bricks and their numbers outweighs everything else.
void BM_WritePdfBlueprintMural(benchmark::State& state) {
  WritePdf(state, SamplePhoto(), "hubble_deep_field", "mural");
}

BENCHMARK(BM_WritePdfBlueprintMural)
    ->ArgNames({"w", "h"})
    ->Args({1296, 1130})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tessellora::bench
