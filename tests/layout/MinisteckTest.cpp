// The Ministeck layout: coverage and piece rules on seeded random layouts,
// the merges on hand-checked grids, and the price in sets and strips.

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "layout/FitFixture.h"
#include "layout/Ministeck.h"

namespace tessellora {
namespace {

using test::LetterPicture;

// The five pieces in their fixed order, all available in every colour.
ColourTable MinisteckTable(int colours) {
  ColourTable t = test::FitTable(
      colours,
      {{"1x1", 1, 1, 0}, {"1x2", 1, 2, 0}, {"1x3", 1, 3, 0}, {"2x2", 2, 2, 0}, {"L-shape", 2, 2, 0}});
  t.LibraryName = Library::Ministeck;
  t.LShapeBrick = 4;
  return t;
}

struct Laid {
  ColourTable table;
  LayoutGrid layout;
  MinisteckResult result;
  std::vector<std::tuple<int, int, int, int, int>> drawn;  // x, y, across, down, colour
};

Laid LayOut(ColourTable table, const Image& picture, MinisteckOptions options) {
  Laid laid{std::move(table), {}, {}, {}};
  Progress progress;
  laid.result = LayOutMinisteck(MinisteckColours(picture, laid.table, Image()), laid.table, laid.layout,
                                options, progress, [&laid](int x, int y, int across, int down, int colour) {
                                  laid.drawn.emplace_back(x, y, across, down, colour);
                                });
  return laid;
}

Image RandomLetters(int width, int height, int colours, unsigned seed, bool withForeign) {
  std::mt19937 random(seed);
  std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), 'A'));
  for (std::string& row : rows)
    for (char& cell : row) {
      // Patches rather than noise, so that larger pieces find room.
      cell = static_cast<char>('A' + static_cast<int>(random() % 100 < 70 ? 0 : random() % colours));
      if (withForeign && random() % 20 == 0) cell = 'X';
    }
  return LetterPicture(rows);
}

// Checks every rule a finished layout keeps; returns the pieces counted per
// shape and colour.
void ExpectSoundLayout(const Laid& laid, const Image& picture, bool lShapesAllowed) {
  const ColourTable& t = laid.table;
  const LayoutGrid& layout = laid.layout;
  const MosaicGrid colours = MinisteckColours(picture, t, Image());
  StudGrid<int> covered(layout.Width(), layout.Height());
  ShapeColourMatrix<int32_t> counted;
  counted.Resize(t.BrickCount, t.ColourCount);
  for (int y = 0; y < layout.Height(); ++y) {
    for (int x = 0; x < layout.Width(); ++x) {
      const LayoutCell& cell = layout(x, y);
      SCOPED_TRACE(testing::Message() << "cell " << x << "," << y);
      if (cell.across > 0) {
        const int shape = cell.shape;
        ASSERT_TRUE(shape >= 0 && shape <= 3) << cell.across << " x " << cell.down;
        const BrickSize size = t.BrickSizes[static_cast<size_t>(shape)];
        EXPECT_TRUE((size == BrickSize{cell.across, cell.down} || size == BrickSize{cell.down, cell.across}));
        ++counted(shape, cell.colour);
        for (int v = y; v < y + cell.down; ++v)
          for (int u = x; u < x + cell.across; ++u) {
            ASSERT_TRUE(layout.Contains(u, v));
            EXPECT_EQ(colours(u, v), cell.colour) << "piece of one colour";
            ++covered(u, v);
          }
      } else if (cell.across < 0) {
        ASSERT_TRUE(lShapesAllowed);
        EXPECT_EQ(cell.across, -2);
        ++covered(x, y);
        EXPECT_EQ(colours(x, y), cell.colour);
        if (cell.down >= 5) continue;
        // The corner: its two cells hold the codes of its orientation.
        ASSERT_GE(cell.down, 1);
        ++counted(4, cell.colour);
        const LShapeCells others = LShapeNeighbours(cell.down);
        for (const LShapeCell& other : {others.first, others.second}) {
          ASSERT_TRUE(layout.Contains(x + other.dx, y + other.dy));
          const LayoutCell& o = layout(x + other.dx, y + other.dy);
          EXPECT_EQ(o.across, -2);
          EXPECT_EQ(o.down, other.code);
          EXPECT_EQ(o.colour, cell.colour);
        }
      }
    }
  }
  for (int y = 0; y < layout.Height(); ++y)
    for (int x = 0; x < layout.Width(); ++x)
      EXPECT_EQ(covered(x, y), colours(x, y) >= 0 ? 1 : 0) << "cell " << x << "," << y << " covered once";
  for (int s = 0; s < t.BrickCount; ++s)
    for (int c = 0; c < t.ColourCount; ++c) EXPECT_EQ(t.BrickUsed(s, c), counted(s, c)) << s << "," << c;
}

TEST(LayOutMinisteck, EveryCellCoveredOnceByWholePiecesUnderEveryOptionSet) {
  struct Case {
    const char* name;
    bool minimise;
    bool optimise;
    bool lShapes;
  };
  const Case cases[] = {{"all on", true, true, true},
                        {"defaults", false, true, true},
                        {"minimise only, no L", true, false, false},
                        {"nothing", false, false, false}};
  for (const Case& c : cases) {
    for (unsigned seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
      const Image picture = RandomLetters(23, 17, 3, seed, seed == 2);
      MinisteckOptions options;
      options.MinimiseSingles = c.minimise;
      options.OptimiseCost = c.optimise;
      options.UseLShapes = c.lShapes;
      options.Seed = seed;
      const Laid laid = LayOut(MinisteckTable(3), picture, options);
      ASSERT_TRUE(laid.result.completed);
      EXPECT_EQ(laid.result.Seed, seed);
      ExpectSoundLayout(laid, picture, c.lShapes);
      if (!c.lShapes) {
        for (int colour = 0; colour < 3; ++colour) EXPECT_EQ(laid.table.BrickUsed(4, colour), 0);
      }
    }
  }
}

TEST(LayOutMinisteck, ASeedRepeatsItsLayoutAndTheClockVariesIt) {
  const Image picture = RandomLetters(40, 30, 2, 7, false);
  MinisteckOptions options;
  options.Seed = 42;
  const Laid first = LayOut(MinisteckTable(2), picture, options);
  const Laid again = LayOut(MinisteckTable(2), picture, options);
  EXPECT_EQ(first.layout, again.layout);
  EXPECT_EQ(first.drawn, again.drawn);
  options.Seed = 0;
  const Laid clock1 = LayOut(MinisteckTable(2), picture, options);
  const Laid clock2 = LayOut(MinisteckTable(2), picture, options);
  EXPECT_NE(clock1.result.Seed, clock2.result.Seed);
  EXPECT_NE(clock1.layout, clock2.layout);
  ExpectSoundLayout(clock1, picture, true);
  ExpectSoundLayout(clock2, picture, true);
}

TEST(LayOutMinisteck, OneRowHighTakesOnlyPiecesOneCellWide) {
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    const Image picture = LetterPicture({"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"});
    MinisteckOptions options;
    options.Seed = seed;
    const Laid laid = LayOut(MinisteckTable(1), picture, options);
    ExpectSoundLayout(laid, picture, true);
    for (int x = 0; x < laid.layout.Width(); ++x) {
      const LayoutCell& cell = laid.layout(x, 0);
      EXPECT_GE(cell.across, 0);
      if (cell.across > 0) {
        EXPECT_EQ(cell.down, 1);
      }
    }
    EXPECT_EQ(laid.table.BrickUsed(3, 0), 0);
  }
}

TEST(LayOutMinisteck, AColourWithoutANarrowPieceIsLeftToSingleSquares) {
  // Only the 2 x 2 square (and the L-shape) is available: no random piece
  // could fill a last row, so the colour gets singles and the merges only.
  ColourTable table = MinisteckTable(1);
  for (int s : {0, 1, 2}) table.BrickAvailable(s, 0) = 0;
  const Image picture = LetterPicture({"AAAA", "AAAA", "AAAA"});
  MinisteckOptions options;
  options.Seed = 3;
  const Laid laid = LayOut(table, picture, options);
  ASSERT_TRUE(laid.result.completed);
  ExpectSoundLayout(laid, picture, true);
  EXPECT_EQ(laid.table.BrickUsed(3, 0), 0);
  EXPECT_EQ(laid.table.BrickUsed(1, 0), 0) << "strips of two are not available";
  EXPECT_GT(laid.table.BrickUsed(4, 0), 0);
}

TEST(LayOutMinisteck, ACancelStopsAfterTheColourAtHand) {
  const Image picture = RandomLetters(12, 12, 3, 5, false);
  ColourTable table = MinisteckTable(3);
  Progress progress;
  LayoutGrid layout;
  int colours = 0;
  const MinisteckResult result =
      LayOutMinisteck(MinisteckColours(picture, table, Image()), table, layout, MinisteckOptions{}, progress,
                      [&](int, int, int, int, int colour) {
                        colours = std::max(colours, colour + 1);
                        progress.Cancel();
                      });
  EXPECT_FALSE(result.completed);
  EXPECT_EQ(colours, 1);
}

// A grid of single squares, as FillSingles leaves a colour.
LayoutGrid Singles(const std::vector<std::string>& rows) {
  LayoutGrid layout(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < layout.Height(); ++y)
    for (int x = 0; x < layout.Width(); ++x)
      layout(x, y) = rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == 'A' ? LayoutCell{0, 1, 1, 0}
                                                                                 : LayoutCell{-1, 0, 0};
  return layout;
}

TEST(MinisteckMerges, LShapesThenLyingThenStandingStripsOnAHandCheckedGrid) {
  ColourTable t = MinisteckTable(1);
  t.BrickUsed(0, 0) = 9;
  LayoutGrid layout = Singles({"AAA", "AAA", "AAA"});
  std::vector<std::tuple<int, int, int, int>> drawn;
  const PieceDrawn record = [&](int x, int y, int across, int down, int) {
    drawn.emplace_back(x, y, across, down);
  };
  // Only (1, 1) may be a corner; orientation 1 (right and up) comes first.
  MergeLShapes(t, layout, 0, record);
  EXPECT_EQ(layout(1, 1), (LayoutCell{0, -2, 1, 4}));
  EXPECT_EQ(layout(2, 1), (LayoutCell{0, -2, 8, 4}));
  EXPECT_EQ(layout(1, 0), (LayoutCell{0, -2, 5, 4}));
  // x outer, y inner: (0, 2) with (1, 2) lies; (0, 0) with (0, 1) stands.
  MergeStrips(t, layout, 0, true, record);
  EXPECT_EQ(layout(0, 2), (LayoutCell{0, 2, 1, 1}));
  EXPECT_EQ(layout(1, 2).across, 0);
  MergeStrips(t, layout, 0, false, record);
  EXPECT_EQ(layout(0, 0), (LayoutCell{0, 1, 2, 1}));
  EXPECT_EQ(layout(0, 1).across, 0);
  EXPECT_EQ(layout(2, 0), (LayoutCell{0, 1, 1, 0}));
  EXPECT_EQ(layout(2, 2), (LayoutCell{0, 1, 1, 0}));
  EXPECT_EQ(t.BrickUsed(0, 0), 2);
  EXPECT_EQ(t.BrickUsed(1, 0), 2);
  EXPECT_EQ(t.BrickUsed(4, 0), 1);
  EXPECT_EQ(drawn, (std::vector<std::tuple<int, int, int, int>>{{1, 1, -2, 1}, {0, 2, 2, 1}, {0, 0, 1, 2}}));
}

TEST(MinisteckMerges, OrientationsAndAvailability) {
  struct Case {
    std::vector<std::string> rows;
    int cornerX, cornerY, orientation;
  };
  // The only L each grid allows, one per orientation.
  const Case cases[] = {{{"...", ".AA", "..."}, 1, 1, 0},  // no second neighbour: none
                        {{".A.", ".AA", "..."}, 1, 1, 1},
                        {{"...", ".AA", ".A."}, 1, 1, 2},
                        {{"...", "AA.", ".A."}, 1, 1, 3},
                        {{".A.", "AA.", "..."}, 1, 1, 4}};
  for (const Case& c : cases) {
    ColourTable t = MinisteckTable(1);
    LayoutGrid layout = Singles(c.rows);
    MergeLShapes(t, layout, 0);
    EXPECT_EQ(layout(c.cornerX, c.cornerY).down, c.orientation == 0 ? 1 : c.orientation) << c.orientation;
    EXPECT_EQ(layout(c.cornerX, c.cornerY).across, c.orientation == 0 ? 1 : -2) << c.orientation;
  }
  // The piece must be available in the colour.
  ColourTable t = MinisteckTable(1);
  t.BrickAvailable(4, 0) = 0;
  t.BrickAvailable(1, 0) = 0;
  LayoutGrid layout = Singles({"AAA", "AAA", "AAA"});
  const LayoutGrid before = layout;
  MergeLShapes(t, layout, 0);
  MergeStrips(t, layout, 0, true);
  MergeStrips(t, layout, 0, false);
  EXPECT_EQ(layout, before);
}

TEST(PriceMinisteck, SetsAndStripsRoundHalfToEven) {
  struct Case {
    const char* name;
    std::array<int, 5> used;  // 1x1, 1x2, 1x3, 2x2, L
    int sets;
    int strips;
  };
  const Case cases[] = {
      {"10 strips of two: round(1.125)", {0, 10, 0, 0, 0}, 1, 0},
      {"8 squares of four: round(1.5) = 2", {0, 0, 0, 8, 0}, 2, 0},
      {"16 strips of two: round(1.5) = 2", {0, 16, 0, 0, 0}, 2, 0},
      {"24 strips of three: round(2.5) = 2", {0, 0, 24, 0, 0}, 2, 0},
      {"the largest over the shapes", {0, 10, 0, 0, 20}, 3, 0},
      {"30 sets and 4 singles: no strips", {4, 0, 0, 236, 0}, 30, 0},
      {"singles beyond the sets' 3 each", {50, 0, 0, 0, 3}, 1, 3},  // round(47/20 + 0.5) = round(2.85)
      {"singles only: no sets, no strips", {500, 0, 0, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    ColourTable t = MinisteckTable(2);
    for (int s = 0; s < 5; ++s) t.BrickUsed(s, 1) = c.used[static_cast<size_t>(s)];
    const MinisteckPrice price = PriceMinisteck(t, "0.15", "0.15");
    EXPECT_EQ(price.Sets, (std::vector<int>{0, c.sets})) << c.name;
    EXPECT_EQ(price.Strips, (std::vector<int>{0, c.strips})) << c.name;
  }
  ColourTable t = MinisteckTable(2);
  t.BrickUsed(3, 0) = 8;   // 2 sets
  t.BrickUsed(0, 0) = 50;  // round(44/20 + 0.5) = 3 strips
  t.BrickUsed(1, 1) = 10;  // 1 set, 0 strips
  const MinisteckPrice price = PriceMinisteck(t, "1,50", "not a price");
  EXPECT_EQ(price.Strips[0], 3);
  EXPECT_FLOAT_EQ(price.Cost, 3 * 1.5f + 3 * 0.15f);
}

}  // namespace
}  // namespace tessellora
