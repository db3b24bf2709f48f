// The pegboard path at three board sizes (square boards of 29, 58 and 116
// pegs across at the 5 mm pitch: one board, four and sixteen side by side)
// on the sample photo with our Hama table (41 colours): matching every peg
// over its 5 x 5 pixels, and drawing the beads with the bead picture. Then
// the Goo editor: the guide of a board, and one warping step of the largest
// brush on the view.

#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchSupport.h"
#include "imaging/Imaging.h"
#include "layout/Goo.h"
#include "layout/Pegboard.h"
#include "render/Renderer.h"

namespace tessellora::bench {
namespace {

const ColourTable& HamaTable() {
  static const ColourTable table = [] {
    ColourTable t = ReadTable(std::string(TESSELLORA_RESOURCES) + "/tables/Beads Hama.xml");
    ComputeColourShades(t, 5, 4);
    return t;
  }();
  return table;
}

// A square board of `pegs` x `pegs` pegs 12.7 pixels apart, as the shipped
// 5 mm boards are drawn.
Image SquareBoard(int pegs) {
  const double pitch = 12.7;
  const int margin = 10;
  const int side = static_cast<int>(std::lround((pegs - 1) * pitch)) + 2 * margin + 1;
  Image board(side, side, 0xFFFFFFFFu);
  for (int i = 0; i < pegs; ++i)
    for (int j = 0; j < pegs; ++j)
      board.at(margin + static_cast<int>(std::lround(i * pitch)),
               margin + static_cast<int>(std::lround(j * pitch))) = 0xFF000000u;
  return board;
}

struct Prepared {
  Image board;
  Image source;
};

Prepared PrepareBoard(int pegs) {
  Prepared p;
  p.board = ExtendBoardCanvas(SquareBoard(pegs), SamplePhoto().width(), SamplePhoto().height());
  p.source = Resample(SamplePhoto(), p.board.width(), p.board.height(), ResampleFilter::Linear);
  return p;
}

void PerPeg(benchmark::State& state, int pegs) {
  state.SetItemsProcessed(state.iterations() * pegs * pegs);
  state.counters["time_per_peg"] =
      benchmark::Counter(static_cast<double>(pegs) * pegs,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MatchPegboard(benchmark::State& state) {
  const int pegs = static_cast<int>(state.range(0));
  const Prepared p = PrepareBoard(pegs);
  ColourTable table = HamaTable();
  for (auto _ : state) {
    Progress progress;
    float cost = 0;
    benchmark::DoNotOptimize(MatchPegboard(p.board, p.source, table, cost, progress).completed);
  }
  PerPeg(state, pegs);
}

void BM_RenderPegboard(benchmark::State& state) {
  const int pegs = static_cast<int>(state.range(0));
  const Prepared p = PrepareBoard(pegs);
  ColourTable table = HamaTable();
  Progress progress;
  float cost = 0;
  const PegboardMatch match = MatchPegboard(p.board, p.source, table, cost, progress);
  for (auto _ : state) benchmark::DoNotOptimize(RenderPegboard(match.layout, table, '5', 0, true).width());
  PerPeg(state, pegs);
}

void BM_BuildGooGuide(benchmark::State& state) {
  const Image board = SquareBoard(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(BuildGooGuide(board, '5', 540).pegs.size());
}

// One step of a 300-pixel brush moving 10 pixels on a 720 x 540 view.
void BM_GooStep(benchmark::State& state) {
  GooEditor editor(Resample(SamplePhoto(), 720, 540, ResampleFilter::Linear));
  editor.SetBrushSide(300);
  int x = 200;
  editor.Press(x, 120);
  for (auto _ : state) {
    x = x >= 400 ? 200 : x + 10;
    editor.Step(x, 120);
  }
}

BENCHMARK(BM_MatchPegboard)->Arg(29)->Arg(58)->Arg(116)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPegboard)->Arg(29)->Arg(58)->Arg(116)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildGooGuide)->Arg(29)->Arg(58)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GooStep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessellora::bench
