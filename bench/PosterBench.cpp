// The result picture leaving the program: a mural's mosaic picture (96 x 64
// studs at 20 pixels a stud) saved in each format, and printed as a poster
// PDF over 1 x 1, 3 x 2 and 5 x 5 A4 sheets (the tiles enlarged, the
// picture resized once with Lanczos). The saved files are removed.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "imaging/Imaging.h"
#include "output/MosaicPictures.h"
#include "output/PosterPdf.h"

namespace {

using tessellora::Image;

const Image& MuralPicture() {
  static const Image picture =
      tessellora::Resample(tessellora::bench::SamplePhoto(), 1920, 1280, tessellora::ResampleFilter::Nearest);
  return picture;
}

void BM_SaveMosaicPicture(benchmark::State& state) {
  const auto format = static_cast<tessellora::PictureFormat>(state.range(0));
  const std::string folder = std::filesystem::temp_directory_path() / "tessellora-bench-pictures";
  std::filesystem::create_directories(folder);
  const std::string base = folder + "/mural";
  for (auto _ : state) {
    auto saved = tessellora::SaveMosaicPicture(MuralPicture(), base, format, 90);
    if (!saved) state.SkipWithError(saved.error().c_str());
  }
  state.SetItemsProcessed(state.iterations() * MuralPicture().width() * MuralPicture().height());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveMosaicPicture)
    ->ArgName("format")
    ->Arg(static_cast<int>(tessellora::PictureFormat::Jpeg))
    ->Arg(static_cast<int>(tessellora::PictureFormat::Bmp))
    ->Arg(static_cast<int>(tessellora::PictureFormat::Png))
    ->Unit(benchmark::kMillisecond);

void BM_PosterPdf(benchmark::State& state) {
  tessellora::PosterRequest request;
  request.across = static_cast<int>(state.range(0));
  request.down = static_cast<int>(state.range(1));
  size_t bytes = 0;
  for (auto _ : state) {
    auto pdf = tessellora::PosterPdfText(MuralPicture(), request);
    if (!pdf) state.SkipWithError(pdf.error().c_str());
    bytes = pdf ? pdf->size() : 0;
  }
  state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_PosterPdf)
    ->ArgNames({"across", "down"})
    ->Args({1, 1})
    ->Args({3, 2})
    ->Args({5, 5})
    ->Unit(benchmark::kMillisecond);

}  // namespace
