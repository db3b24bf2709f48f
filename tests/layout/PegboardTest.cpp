#include "layout/Pegboard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/Colour.h"
#include "imaging/Imaging.h"
#include "render/Renderer.h"

namespace tessellora {
namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// A beads table: one 1 x 1 bead shape, costs 1, 2, 3, ... per colour.
ColourTable BeadTable(const std::vector<Rgb>& colours) {
  ColourTable table;
  table.Allocate(static_cast<int>(colours.size()), 1);
  table.LibraryName = Library::Lego;
  table.IsBeads = true;
  table.BrickSizes[0] = {1, 1};
  for (size_t c = 0; c < colours.size(); ++c) {
    table.ColourRGB[c] = colours[c];
    table.ColourValues[c] = DisplayValue(colours[c]);
    table.BrickAvailable(0, static_cast<int>(c)) = 1;
    table.BrickCost(0, static_cast<int>(c)) = static_cast<int>(c) + 1;
  }
  ComputeColourShades(table, 5, 4);
  return table;
}

TEST(PegboardTest, NamesGiveLabelsKindsAndSizes) {
  struct Case {
    const char* file;
    const char* label;
    char kind;
    int diameter;  // without correction
  } cases[] = {{"10 Square.png", "10 mm", '1', 106},
               {"5 Heart.png", "5 mm", '5', 53},
               {"26 Star.png", "2.6 mm", '2', 28},
               {"Heart.png", "", 0, 0},
               {"7 Round.png", "", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(PegboardLabel(c.file), c.label);
    EXPECT_EQ(PegboardKindOf(PegboardLabel(c.file)), c.kind);
    EXPECT_EQ(BeadDiameter(PegboardKindOf(PegboardLabel(c.file)), 0), c.diameter);
  }
  EXPECT_EQ(BeadDiameter('5', -3), 50);  // round(49.91666)
  EXPECT_EQ(BeadDiameter('1', 10), 116);
  EXPECT_EQ(BeadDiameter('2', -10), 18);
  EXPECT_EQ(GooGuideRadius('1'), 32);
  EXPECT_EQ(GooPreviewRadius('5'), 7);
  EXPECT_EQ(GooGuideRadius(0), 8);  // other kinds take those of '2'
  EXPECT_EQ(GooPreviewRadius(0), 4);
}

TEST(PegboardTest, CanvasIsExtendedCentredToThePicturesAspect) {
  Image board(10, 4, kWhite);
  board.at(0, 0) = kBlack;
  // A board wider than a square picture grows downwards: 10 x 10, 3 rows above.
  Image tall = ExtendBoardCanvas(board, 100, 100);
  ASSERT_EQ(tall.width(), 10);
  ASSERT_EQ(tall.height(), 10);
  EXPECT_EQ(tall.at(0, 3), kBlack);
  EXPECT_EQ(PegList(tall), (std::vector<Peg>{{0, 3}}));
  // A board narrower than a 2:1 picture grows sideways: 8 x 4, 0 rows, 4 / 2 = 2... columns left.
  Image narrow(4, 4, kWhite);
  narrow.at(1, 2) = kBlack;
  Image wide = ExtendBoardCanvas(narrow, 200, 100);
  ASSERT_EQ(wide.width(), 8);
  ASSERT_EQ(wide.height(), 4);
  EXPECT_EQ(wide.at(3, 2), kBlack);
  // Same aspect: unchanged.
  EXPECT_EQ(ExtendBoardCanvas(narrow, 50, 50), narrow);
}

TEST(PegboardTest, PegsAreListedColumnByColumn) {
  Image board(3, 3, kWhite);
  board.at(2, 0) = kBlack;
  board.at(0, 2) = kBlack;
  board.at(0, 1) = 0x00000000u;  // black with no alpha is still a peg
  EXPECT_EQ(PegList(board), (std::vector<Peg>{{0, 1}, {0, 2}, {2, 0}}));
}

TEST(PegboardTest, ColourKeyWeighsTheSortedSums) {
  EXPECT_EQ(PegColourKey(0, 0, 0), 0);
  // Sorted 5 (green), 10 (red), 20 (blue): channels 2, 1, 3 pick the sorted
  // values 10, 5, 20: 3 x 10 + 2 x 5 + 20.
  EXPECT_EQ(PegColourKey(10, 5, 20), 60);
  // Already sorted: channels 1, 2, 3 pick themselves.
  EXPECT_EQ(PegColourKey(1, 2, 3), 3 * 1 + 2 * 2 + 3);
  // Every channel difference raises the key.
  EXPECT_GT(PegColourKey(0, 0, 1), 0);
  EXPECT_GT(PegColourKey(0, 1, 0), 0);
  EXPECT_GT(PegColourKey(1, 0, 0), 0);
}

// The smallest key over the ticked colours, computed directly.
int BestKey(const Image& source, int x, int y, const ColourTable& table) {
  int best = 1 << 30;
  for (int c = 0; c < table.ColourCount; ++c) {
    if (!table.Active[static_cast<size_t>(c)]) continue;
    const Rgb rgb = table.ColourRGB[static_cast<size_t>(c)];
    int s[3] = {0, 0, 0};
    for (int v = y - 2; v <= y + 2; ++v)
      for (int u = x - 2; u <= x + 2; ++u) {
        const Rgb p = RgbOf(source.at(u, v));
        s[0] += std::abs(p.red - rgb.red);
        s[1] += std::abs(p.green - rgb.green);
        s[2] += std::abs(p.blue - rgb.blue);
      }
    best = std::min(best, PegColourKey(s[0], s[1], s[2]));
  }
  return best;
}

TEST(PegboardTest, EveryInnerPegTakesTheTickedColourWithTheSmallestKey) {
  const std::vector<Rgb> colours = {
      {250, 20, 20}, {20, 200, 40}, {30, 40, 220}, {240, 240, 240}, {10, 10, 10}};
  ColourTable table = BeadTable(colours);
  table.Active[3] = 0;  // white is not ticked
  std::mt19937 random(7);
  const int bw = 16, bh = 12;
  Image source(bw, bh);
  for (int y = 0; y < bh; ++y)
    for (int x = 0; x < bw; ++x)
      source.at(x, y) = DisplayValue(random() % 256, random() % 256, random() % 256);
  source.at(8, 6) = DisplayValue(250, 250, 250);
  Image board(bw, bh, kWhite);
  for (int x = 0; x < bw; x += 1)
    for (int y = 0; y < bh; y += 2) board.at(x, y) = kBlack;

  float totalCost = -1;
  Progress progress;
  const PegboardMatch match = MatchPegboard(board, source, table, totalCost, progress);
  ASSERT_TRUE(match.completed);
  int beads = 0;
  float cost = 0;
  for (int x = 0; x < bw; ++x)
    for (int y = 0; y < bh; ++y) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      const LayoutCell& cell = match.layout(x, y);
      const bool inner = x >= 2 && x <= bw - 3 && y >= 2 && y <= bh - 3;
      if (!IsPeg(board.at(x, y)) || !inner) {
        // Background and the pegs on the two outer rows and columns stay empty.
        EXPECT_EQ(cell.colour, -1);
        EXPECT_EQ(match.board.at(x, y), board.at(x, y));
        continue;
      }
      ASSERT_GE(cell.colour, 0);
      EXPECT_NE(cell.colour, 3);
      EXPECT_EQ(cell.across, 1);
      EXPECT_EQ(cell.down, 1);
      const Rgb rgb = colours[static_cast<size_t>(cell.colour)];
      int s[3] = {0, 0, 0};
      for (int v = y - 2; v <= y + 2; ++v)
        for (int u = x - 2; u <= x + 2; ++u) {
          const Rgb p = RgbOf(source.at(u, v));
          s[0] += std::abs(p.red - rgb.red);
          s[1] += std::abs(p.green - rgb.green);
          s[2] += std::abs(p.blue - rgb.blue);
        }
      EXPECT_EQ(PegColourKey(s[0], s[1], s[2]), BestKey(source, x, y, table));
      EXPECT_EQ(match.board.at(x, y), DisplayValue(rgb));
      ++beads;
      cost += static_cast<float>(cell.colour + 1);
    }
  int counted = 0;
  for (int c = 0; c < table.ColourCount; ++c) counted += table.BrickUsed(0, c);
  EXPECT_EQ(counted, beads);
  EXPECT_EQ(beads, 12 * 4);  // columns 2..13, rows 2, 4, 6, 8
  EXPECT_FLOAT_EQ(totalCost, cost);
}

TEST(PegboardTest, BoardWithoutPegsGivesAnEmptyMosaic) {
  ColourTable table = BeadTable({{200, 0, 0}});
  table.BrickUsed(0, 0) = 9;
  const Image board(10, 10, kWhite);
  float totalCost = 5;
  Progress progress;
  const PegboardMatch match = MatchPegboard(board, Image(10, 10, kBlack), table, totalCost, progress);
  EXPECT_TRUE(match.completed);
  EXPECT_EQ(table.BrickUsed(0, 0), 0);
  EXPECT_EQ(totalCost, 0.0f);
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) EXPECT_EQ(match.layout(x, y).colour, -1);
  const Image result = RenderPegboard(match.layout, table, '5', 0, true);
  EXPECT_EQ(result, Image(42, 42, kWhite));
}

TEST(PegboardTest, BeadsAreDrawnAtTheKindsDiameterAroundTheirPeg) {
  const ColourTable table = BeadTable({{200, 30, 30}});
  LayoutGrid layout;
  layout.Resize(30, 20, LayoutCell{-1, 0, 0, -1});
  layout(15, 10) = {0, 1, 1, 0};
  const Image flat = RenderPegboard(layout, table, '5', -3, false);
  // round(30 x 4.1666665) = 125 wide, round(20 / 30 x 125) = 83 high.
  ASSERT_EQ(flat.width(), 125);
  ASSERT_EQ(flat.height(), 83);
  // Diameter 50 with its corner at round(4.1666665 x 15 - 25) = 37 and
  // round(4.1666665 x 10 - 25) = 17: the bead's row through its middle runs
  // from x 37 to 86.
  const int middle = 17 + 25;
  int first = -1, last = -1;
  for (int x = 0; x < flat.width(); ++x)
    if (flat.at(x, middle) != kWhite) {
      if (first < 0) first = x;
      last = x;
    }
  EXPECT_EQ(first, 37);
  EXPECT_EQ(last, 86);
  EXPECT_EQ(flat.at(37 + 10, middle) & 0xFFFFFFu, DisplayValue(200, 30, 30) & 0xFFFFFFu);
  // The bead picture darkens the bead, never the ground.
  const Image shaded = RenderPegboard(layout, table, '5', -3, true);
  EXPECT_NE(shaded, flat);
  EXPECT_EQ(shaded.at(5, 5), kWhite);
  // A kind without a size draws nothing.
  EXPECT_EQ(RenderPegboard(layout, table, 0, 0, true), Image(125, 83, kWhite));
}

// The bead picture laid over the beads in drawing order into one overlay of
// the result's size, multiplied in once: later beads cover earlier ones.
TEST(PegboardTest, BeadPictureCoversOverlappingBeadsInDrawingOrder) {
  const ColourTable table = BeadTable({{200, 30, 30}, {40, 160, 90}});
  LayoutGrid layout;
  layout.Resize(40, 90, LayoutCell{-1, 0, 0, -1});  // 167 x 375 pixels: two bands
  std::mt19937 random(3);
  for (int x = 0; x < 40; x += 3)
    for (int y = 0; y < 90; y += 3)
      if (random() % 4 != 0) layout(x, y) = {static_cast<int32_t>(random() % 2), 1, 1, 0};
  for (const int correction : {0, 10}) {
    SCOPED_TRACE(correction);
    const Image flat = RenderPegboard(layout, table, '1', correction, false);
    const Image shaded = RenderPegboard(layout, table, '1', correction, true);
    const int d = BeadDiameter('1', correction);  // 106 or 116: beads 12.5 pixels apart overlap
    const Image bead = Resample(StudPictureOf(StudPicture::Peg1), d, d, ResampleFilter::Bicubic);
    Image overlay(flat.width(), flat.height(), kWhite);
    for (int x = 0; x < 40; ++x)
      for (int y = 0; y < 90; ++y) {
        if (layout(x, y).colour < 0) continue;
        const int left = static_cast<int>(std::nearbyint(4.1666665f * x - d / 2.0));
        const int top = static_cast<int>(std::nearbyint(4.1666665f * y - d / 2.0));
        for (int v = 0; v < d; ++v)
          for (int u = 0; u < d; ++u)
            if (overlay.width() > left + u && left + u >= 0 && overlay.height() > top + v && top + v >= 0)
              overlay.at(left + u, top + v) = bead.at(u, v);
      }
    int differing = 0;
    for (int y = 0; y < flat.height(); ++y)
      for (int x = 0; x < flat.width(); ++x) {
        const uint32_t f = flat.at(x, y);
        const uint32_t o = overlay.at(x, y);
        uint32_t expected = f & 0xFF000000u;
        for (int shift : {0, 8, 16})
          expected |= (((f >> shift) & 0xFF) * ((o >> shift) & 0xFF) / 255) << shift;
        differing += shaded.at(x, y) != expected;
      }
    EXPECT_EQ(differing, 0);
  }
}

TEST(PegboardTest, CancelStopsTheMatching) {
  ColourTable table = BeadTable({{0, 0, 0}});
  Image board(40, 10, kBlack);
  Progress progress;
  progress.Cancel();
  float totalCost = 0;
  EXPECT_FALSE(MatchPegboard(board, Image(40, 10, kWhite), table, totalCost, progress).completed);
}

}  // namespace
}  // namespace tessellora
