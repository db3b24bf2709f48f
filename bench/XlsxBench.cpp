// Writing the XLSX blueprint of the sample photo fitted with the built-in
// table (8 colours, 14 shapes). Counters: the file size, the peak resident
// memory of the process and how much writing raised it (0 when preparing the
// mosaic or an earlier run already reached a higher peak).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>

#include "BenchSupport.h"
#include "output/XlsxBlueprint.h"

namespace tessellora::bench {
namespace {

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_WriteXlsxBlueprint(benchmark::State& state) {
  const FittedMosaic& mosaic =
      Fitted(SamplePhoto(), static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  BlueprintInputs in;
  in.table = &mosaic.table;
  in.layout = &mosaic.layout;
  in.texts = &LanguageTexts::BuiltinEnglish();
  in.MosaicWidth = mosaic.layout.Width();
  in.MosaicHeight = mosaic.layout.Height();
  const std::string file = "/tmp/tessellora-bench/blueprint.xlsx";
  std::filesystem::create_directories("/tmp/tessellora-bench");
  const double peakBefore = PeakResidentMegabytes();
  for (auto _ : state) {
    Progress progress;
    const Status status = WriteXlsxBlueprint(file, in, XlsxOptions{}, progress);
    if (!status) state.SkipWithError(status.error().c_str());
  }
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
  state.counters["peak_MB"] = PeakResidentMegabytes();
  state.counters["peak_growth_MB"] = PeakResidentMegabytes() - peakBefore;
  state.SetItemsProcessed(state.iterations() * mosaic.layout.Width() * mosaic.layout.Height());
}
BENCHMARK(BM_WriteXlsxBlueprint)->Args({96, 84})->Args({256, 223})->Unit(benchmark::kMillisecond);
// The largest mosaic, once: for its time, size and memory.
BENCHMARK(BM_WriteXlsxBlueprint)->Args({1296, 1130})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessellora::bench
