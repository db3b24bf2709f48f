// Brick fitting on hand-checked small layouts, and properties on random ones.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <tuple>

#include "layout/BrickFitting.h"
#include "layout/Duplo.h"
#include "layout/FitFixture.h"
#include "support/TestSupport.h"

namespace tessellora {
namespace {

using test::FitTable;
using test::LetterPicture;

struct Fitted {
  ColourTable table;
  LayoutGrid layout;
  FitResult result;
};

Fitted Fit(ColourTable table, const Image& picture, bool sideways = false) {
  Fitted f{std::move(table), {}, {}};
  Progress progress;
  const auto cells = CountCellsPerColour(picture, f.table, progress);
  f.result = FitLegoBricks(picture, cells, f.table, f.layout, FitOptions{sideways}, progress);
  return f;
}

// Anchors as (x, y, across, down, colour), row by row.
using Anchor = std::tuple<int, int, int, int, int>;
std::vector<Anchor> Anchors(const LayoutGrid& layout) {
  std::vector<Anchor> anchors;
  for (int y = 0; y < layout.Height(); ++y)
    for (int x = 0; x < layout.Width(); ++x)
      if (layout(x, y).across > 0)
        anchors.emplace_back(x, y, layout(x, y).across, layout(x, y).down, layout(x, y).colour);
  return anchors;
}

TEST(FitLegoBricks, RunningBondThenSinglesThenSquares) {
  // The 2 x 4 is cheapest per stud: rows of lying bricks offset by 2 on every
  // second row; the 1 x 1 (tied with the 2 x 2, listed first) fills the rest
  // and pass 2 merges each 2 x 2 block of singles.
  const Fitted f = Fit(FitTable(1, {{"3001", 2, 4, 8}, {"3005", 1, 1, 2}, {"3003", 2, 2, 8}}),
                       LetterPicture({"AAAAAAAA", "AAAAAAAA", "AAAAAAAA", "AAAAAAAA"}));
  ASSERT_TRUE(f.result.completed);
  EXPECT_EQ(Anchors(f.layout),
            (std::vector<Anchor>{
                {0, 0, 4, 2, 0}, {4, 0, 4, 2, 0}, {0, 2, 2, 2, 0}, {2, 2, 4, 2, 0}, {6, 2, 2, 2, 0}}));
  EXPECT_EQ(f.table.BrickUsed(0, 0), 3);
  EXPECT_EQ(f.table.BrickUsed(1, 0), 0);
  EXPECT_EQ(f.table.BrickUsed(2, 0), 2);
  EXPECT_FLOAT_EQ(f.result.TotalCost, 40.0f);
}

TEST(FitLegoBricks, SecondSweepFromRowTwoAndStandingFromTheBottom) {
  // Row 2 gets no brick in the bonded first sweep (offset 2 leaves no room);
  // the second sweep from row 2 places one there.
  const Fitted wall = Fit(FitTable(1, {{"3001", 2, 4, 8}, {"3005", 1, 1, 4}}),
                          LetterPicture({"AAAA", "AAAA", "AAAA", "AAAA", "AAAA"}));
  EXPECT_EQ(Anchors(wall.layout), (std::vector<Anchor>{{0, 0, 4, 2, 0},
                                                       {0, 2, 4, 2, 0},
                                                       {0, 4, 1, 1, 0},
                                                       {1, 4, 1, 1, 0},
                                                       {2, 4, 1, 1, 0},
                                                       {3, 4, 1, 1, 0}}));
  // Too narrow to lie: the brick stands, laid from the bottom edge upwards.
  const Fitted column = Fit(FitTable(1, {{"3001", 2, 4, 8}, {"3005", 1, 1, 4}}),
                            LetterPicture({"AA", "AA", "AA", "AA", "AA", "AA"}));
  EXPECT_EQ(Anchors(column.layout),
            (std::vector<Anchor>{
                {0, 0, 1, 1, 0}, {1, 0, 1, 1, 0}, {0, 1, 1, 1, 0}, {1, 1, 1, 1, 0}, {0, 2, 2, 4, 0}}));
}

TEST(FitLegoBricks, StockLimitsZeroCostAndColoursApart) {
  // Stock 1: one 2 x 4, the rest singles.
  const Fitted stock =
      Fit(FitTable(1, {{"3001", 2, 4, 8, 1}, {"3005", 1, 1, 4}}), LetterPicture({"AAAAAAAA", "AAAAAAAA"}));
  EXPECT_EQ(stock.table.BrickUsed(0, 0), 1);
  EXPECT_EQ(stock.table.BrickUsed(1, 0), 8);
  // A free 1 x 1 comes first in the cost order and takes every cell.
  const Fitted free =
      Fit(FitTable(1, {{"3001", 2, 4, 1}, {"3005", 1, 1, 0}}), LetterPicture({"AAAA", "AAAA"}));
  EXPECT_EQ(free.table.BrickUsed(1, 0), 8);
  EXPECT_FLOAT_EQ(free.result.TotalCost, 0.0f);
  // Bricks never cross a colour boundary.
  const std::vector<std::string> rows = {"AABBBB", "AAAABB"};
  const Fitted two = Fit(FitTable(2, {{"3010", 1, 4, 4}, {"3005", 1, 1, 4}}), LetterPicture(rows));
  for (const auto& [x, y, across, down, colour] : Anchors(two.layout))
    for (int v = y; v < y + down; ++v)
      for (int u = x; u < x + across; ++u)
        EXPECT_EQ(rows[static_cast<size_t>(v)][static_cast<size_t>(u)] - 'A', colour);
}

// The largest price a table can hold ranks a shape as the dearest per stud,
// not (wrapped round) as the cheapest.
TEST(FitLegoBricks, LargestPriceRanksDearest) {
  const Fitted f = Fit(FitTable(1, {{"3004", 2, 1, 2}, {"3005", 1, 1, 2147483647}}), LetterPicture({"AA"}));
  EXPECT_EQ(Anchors(f.layout), (std::vector<Anchor>{{0, 0, 2, 1, 0}}));
  EXPECT_FLOAT_EQ(f.result.TotalCost, 2.0f);
}

TEST(FitLegoBricks, UncoverableCellsTakeTheNearestNeighbourhoodColour) {
  // Colour B has no shape; its cell becomes a 1 x 1 of the colour nearest to
  // the average of it and its neighbours (A, by far).
  ColourTable table = FitTable(3, {{"3005", 1, 1, 3}});
  table.BrickAvailable(0, 1) = 0;
  const Fitted f = Fit(table, LetterPicture({"AAA", "ABA", "AAA"}));
  EXPECT_EQ(f.layout(1, 1), (LayoutCell{0, 1, 1, 0}));
  EXPECT_EQ(f.table.BrickUsed(0, 0), 9);
  // With A's 1 x 1 out of stock the next nearest colour in stock is used.
  ColourTable scarce = FitTable(3, {{"3005", 1, 1, 3}});
  scarce.BrickAvailable(0, 1) = 0;
  scarce.BrickAmount(0, 0) = 8;
  const Fitted g = Fit(scarce, LetterPicture({"AAA", "ABA", "AAA"}));
  EXPECT_EQ(g.layout(1, 1).colour, 2);
  // No 1 x 1 at all: the cell stays empty and the layout is incomplete.
  ColourTable bare = FitTable(2, {{"3004", 1, 2, 3}});
  const Fitted h = Fit(bare, LetterPicture({"AB"}));
  EXPECT_EQ(h.layout(1, 0), (LayoutCell{}));
  test::RecordingPrompter prompter;
  EXPECT_FALSE(CheckLayoutComplete(h.layout, false, prompter, LanguageTexts::BuiltinEnglish()));
  EXPECT_EQ(
      prompter.Texts("warn").at(0),
      "The mosaic could not be completed with the current choice of bricks.\nPlease add more shape variety.");
}

// A layout of singles from rows of letters ('.' = empty).
LayoutGrid Singles(const std::vector<std::string>& rows) {
  LayoutGrid layout(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x)
      if (rows[y][x] != '.') layout(static_cast<int>(x), static_cast<int>(y)) = {rows[y][x] - 'A', 1, 1};
  return layout;
}

TEST(MergeBricks, EachPassInItsOrderAndPattern) {
  struct Case {
    const char* name;
    std::vector<test::ShapeSpec> shapes;
    std::vector<std::string> rows;
    std::vector<Anchor> expected;
  };
  const Case cases[] = {
      {"pass 1 lying 3 x 2, then standing",
       {{"3005", 1, 1, 1}, {"3002", 2, 3, 6}},
       {"AAAAA", "AAAAA", "...AA"},
       {{0, 0, 3, 2, 0}, {3, 0, 2, 3, 0}}},
      {"pass 1 refused when dearer",
       {{"3005", 1, 1, 1}, {"3002", 2, 3, 7}},
       {"AAA", "AAA"},
       {{0, 0, 1, 1, 0},
        {1, 0, 1, 1, 0},
        {2, 0, 1, 1, 0},
        {0, 1, 1, 1, 0},
        {1, 1, 1, 1, 0},
        {2, 1, 1, 1, 0}}},
      {"pass 3 pairs of squares",
       {{"3005", 1, 1, 1}, {"3003", 2, 2, 4}, {"3001", 2, 4, 8}},
       {"AAAA", "AAAA", "AA..", "AA..", "AA..", "AA.."},
       {{0, 0, 4, 2, 0}, {0, 2, 2, 4, 0}}},
      {"passes 4 to 6 along rows, then columns",
       {{"3005", 1, 1, 1}, {"3010", 1, 4, 4}, {"3622", 1, 3, 3}, {"3004", 1, 2, 2}},
       {"AAAAAAABB", "A........", "A........"},
       {{0, 0, 4, 1, 0}, {4, 0, 3, 1, 0}, {7, 0, 2, 1, 1}, {0, 1, 1, 2, 0}}},
      {"colours apart", {{"3005", 1, 1, 1}, {"3004", 1, 2, 2}}, {"AB"}, {{0, 0, 1, 1, 0}, {1, 0, 1, 1, 1}}},
  };
  for (const Case& test : cases) {
    ColourTable table = test::FitTable(2, test.shapes);
    LayoutGrid layout = Singles(test.rows);
    int singles = 0;
    for (int y = 0; y < layout.Height(); ++y)
      for (int x = 0; x < layout.Width(); ++x)
        if (layout(x, y).across == 1) ++singles;
    table.BrickUsed(0, 0) = singles;  // the counts the merges move
    MergeBricks(table, layout);
    EXPECT_EQ(Anchors(layout), test.expected) << test.name;
  }
}

TEST(MergeBricks, PassSevenJoinsASingleAndAPair) {
  ColourTable table = FitTable(1, {{"3005", 1, 1, 1}, {"3004", 1, 2, 2}, {"3622", 1, 3, 3}});
  LayoutGrid layout(3, 5);
  layout(0, 0) = {0, 1, 1};
  layout(1, 0) = {0, 2, 1};  // lying pair after a single
  layout(0, 1) = {0, 2, 1};
  layout(2, 1) = {0, 1, 1};  // single after a lying pair
  layout(0, 2) = {0, 1, 1};
  layout(0, 3) = {0, 1, 2};  // standing pair below a single
  table.BrickUsed(0, 0) = 3;
  table.BrickUsed(1, 0) = 3;
  MergeBricks(table, layout);
  EXPECT_EQ(Anchors(layout), (std::vector<Anchor>{{0, 0, 3, 1, 0}, {0, 1, 3, 1, 0}, {0, 2, 1, 3, 0}}));
  EXPECT_EQ(table.BrickUsed(0, 0), 0);
  EXPECT_EQ(table.BrickUsed(1, 0), 0);
  EXPECT_EQ(table.BrickUsed(2, 0), 3);
}

TEST(FitLegoBricks, WallsLayEveryShapeOneRowHighWithoutMerging) {
  ColourTable table = FitTable(1, {{"3005", 1, 1, 1}, {"3004", 1, 2, 1}, {"3010", 1, 4, 1}});
  const Fitted f = Fit(table, LetterPicture({"AAAAAAA", "AAAAAAA"}), /*sideways=*/true);
  // 1 x 4 first (cheapest per stud) in a running bond with offset 2, then
  // 1 x 2, then singles, which are not merged into pairs in a wall.
  EXPECT_EQ(Anchors(f.layout), (std::vector<Anchor>{{0, 0, 4, 1, 0},
                                                    {4, 0, 2, 1, 0},
                                                    {6, 0, 1, 1, 0},
                                                    {0, 1, 1, 1, 0},
                                                    {1, 1, 1, 1, 0},
                                                    {2, 1, 4, 1, 0},
                                                    {6, 1, 1, 1, 0}}));
}

TEST(FitLegoBricks, PropertiesOnRandomPictures) {
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    std::mt19937 random(seed);
    const int colours = 1 + static_cast<int>(random() % 4);
    std::vector<test::ShapeSpec> shapes = {{"3005", 1, 1, static_cast<int>(random() % 6)}};
    const test::ShapeSpec extra[] = {{"3004", 1, 2, 0}, {"3622", 1, 3, 0}, {"3010", 1, 4, 0},
                                     {"3003", 2, 2, 0}, {"3002", 2, 3, 0}, {"3001", 2, 4, 0},
                                     {"3008", 1, 8, 0}};
    for (const auto& shape : extra) {
      if (random() % 3 == 0) continue;
      test::ShapeSpec s = shape;
      s.cost = static_cast<int>(random() % (4 * s.width * s.height + 1));
      s.amount = random() % 4 == 0 ? static_cast<int>(random() % 5) : 0;
      shapes.push_back(s);
    }
    ColourTable table = FitTable(colours, shapes);
    const bool scarce = seed % 2 == 0;  // some colours lose shapes: re-colouring happens
    if (scarce)
      for (int b = 0; b < table.BrickCount; ++b)
        table.BrickAvailable(b, static_cast<int>(random() % colours)) = 0;
    const int w = 1 + static_cast<int>(random() % 23);
    const int h = 1 + static_cast<int>(random() % 17);
    std::vector<std::string> rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), 'A'));
    for (auto& row : rows)
      for (auto& ch : row) ch = static_cast<char>('A' + (random() % 3 == 0 ? random() % colours : 0));
    const Image picture = LetterPicture(rows);
    const Fitted f = Fit(table, picture);
    ASSERT_TRUE(f.result.completed);

    std::vector<int> cover(static_cast<size_t>(w * h), 0);
    std::map<std::pair<int, int>, int> perShapeColour;
    float cost = 0;
    bool anyOneByOne = false;
    for (int c = 0; c < colours; ++c) anyOneByOne = anyOneByOne || f.table.BrickAvailable(0, c) == 1;
    for (const auto& [x, y, across, down, colour] : Anchors(f.layout)) {
      const int s = f.table.ShapeIndex[static_cast<size_t>(std::min(across, down))]
                                      [static_cast<size_t>(std::max(across, down))];
      ++perShapeColour[{s, colour}];
      cost += static_cast<float>(f.table.BrickCost(s, colour));
      for (int v = y; v < y + down; ++v) {
        for (int u = x; u < x + across; ++u) {
          ASSERT_TRUE(u < w && v < h) << "seed " << seed;
          ++cover[static_cast<size_t>(v * w + u)];
          if (!scarce) {
            ASSERT_EQ(picture.at(u, v), f.table.ColourValues[static_cast<size_t>(colour)]) << "seed " << seed;
          }
        }
      }
    }
    for (int v : cover) ASSERT_LE(v, 1) << "overlap, seed " << seed;
    if (anyOneByOne) {
      for (int v : cover) ASSERT_EQ(v, 1) << "gap, seed " << seed;
    }
    for (int b = 0; b < f.table.BrickCount; ++b)
      for (int c = 0; c < colours; ++c) {
        const auto it = perShapeColour.find({b, c});
        ASSERT_EQ(f.table.BrickUsed(b, c), it == perShapeColour.end() ? 0 : it->second) << "seed " << seed;
      }
    ASSERT_FLOAT_EQ(f.result.TotalCost, cost) << "seed " << seed;
  }
}

TEST(RestoreSavedLayout, CountsCostAndActiveColoursFollowTheLayout) {
  ColourTable table = FitTable(3, {{"3005", 1, 1, 3}, {"3004", 1, 2, 5}});
  LayoutGrid saved(4, 1);
  saved(0, 0) = {2, 2, 1};
  saved(2, 0) = {0, 1, 1};
  saved(3, 0) = {1, 1, 1, 1};  // a wall's 1 x 2 seen end on: its shape is recorded
  LayoutGrid layout;
  const float cost = RestoreSavedLayout(saved, table, layout);
  // The footprints name the other shapes, which the layout now records.
  LayoutGrid expected = saved;
  expected(0, 0).shape = 1;
  expected(2, 0).shape = 0;
  EXPECT_EQ(layout, expected);
  EXPECT_FLOAT_EQ(cost, 13.0f);
  EXPECT_EQ(table.BrickUsed(1, 2), 1);
  EXPECT_EQ(table.BrickUsed(0, 0), 1);
  EXPECT_EQ(table.BrickUsed(1, 1), 1);
  EXPECT_EQ(table.BrickUsed(0, 1), 0);
  EXPECT_EQ(table.Active, (std::vector<uint8_t>{1, 1, 1}));
}

TEST(BuildBricks, EveryCellKnowsItsBrick) {
  LayoutGrid layout(3, 2);
  layout(0, 0) = {1, 2, 2};
  layout(2, 0) = {0, 1, 2};
  const CellBrickMap map = BuildBricks(layout);
  EXPECT_EQ(map(1, 1), (CellBrick{1, 2, 2, 0, 0}));
  EXPECT_EQ(map(2, 1), (CellBrick{0, 1, 2, 2, 0}));
}

TEST(Transparency, ClearCellsLeaveTheCountsAndCutBricksBack) {
  ColourTable table = FitTable(1, {{"3005", 1, 1, 3}, {"3004", 1, 2, 5}});
  LayoutGrid layout(3, 1);
  layout(0, 0) = {0, 2, 1};
  layout(2, 0) = {0, 1, 1};
  table.BrickUsed(1, 0) = 1;
  table.BrickUsed(0, 0) = 1;
  Image mask(3, 1, 0xFF000000u);
  mask.at(1, 0) = 0x00000000u;  // the pair's second cell is see-through
  const float cost = ApplyTransparencyMask(mask, table, layout);
  EXPECT_EQ(layout(0, 0), (LayoutCell{0, 1, 1, 0}));
  EXPECT_EQ(layout(1, 0), (LayoutCell{-1, 0, 0}));
  EXPECT_EQ(table.BrickUsed(1, 0), 0);
  EXPECT_EQ(table.BrickUsed(0, 0), 2);
  EXPECT_FLOAT_EQ(cost, 6.0f);
  test::RecordingPrompter prompter;
  EXPECT_FALSE(CheckLayoutComplete(layout, true, prompter, LanguageTexts::BuiltinEnglish()));
  EXPECT_TRUE(prompter.said.empty());  // no warning while transparency is applied
}

TEST(Duplo, HalvedSizesNeverOutliveTheirGuard) {
  ColourTable table = FitTable(1, {{"3437", 2, 2, 50}, {"3011", 2, 4, 90}, {"x", 2, 3, 70}});
  const auto before = table.BrickSizes;
  const auto index = table.ShapeIndex;
  {
    DuploHalving halving(table);
    EXPECT_EQ(table.BrickSizes[0], (BrickSize{1, 1}));
    EXPECT_EQ(table.BrickSizes[1], (BrickSize{1, 2}));
    EXPECT_EQ(table.BrickSizes[2].height, 500000);  // never fits
  }
  EXPECT_EQ(table.BrickSizes, before);
  EXPECT_EQ(table.ShapeIndex, index);
  try {
    DuploHalving halving(table);
    throw std::runtime_error("cancelled");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(table.BrickSizes, before);

  LayoutGrid half(2, 1);
  half(0, 0) = {0, 1, 1};
  half(1, 0) = {0, 1, 1};
  const LayoutGrid doubled = DoubleDuploLayout(half);
  EXPECT_EQ(doubled.Width(), 4);
  EXPECT_EQ(doubled(2, 0), (LayoutCell{0, 2, 2}));
  EXPECT_EQ(doubled(1, 1), (LayoutCell{}));
  EXPECT_EQ(DuploHalfWidth(97), 48);
  EXPECT_EQ(DuploHalfHeight(48, 1296, 972, 1.0), 36);
  EXPECT_EQ(DuploHalfHeight(50, 1296, 972, 1.0), 38);  // 37.5 rounds to 38, even already
}

}  // namespace
}  // namespace tessellora
