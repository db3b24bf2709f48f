// The colour table's derived data and checks.

#include <gtest/gtest.h>

#include "tables/DatasetFixture.h"

namespace tessellora {
namespace {

using test::Colour;
using test::Dataset;
using test::DatasetFixture;
using test::Entry;
using test::Stone;

const std::string kColours = "<set>" + Colour(1, "White", 255, 255, 255) + Colour(2, "Snow", 255, 255, 255) +
                             Colour(3, "Red", 200, 0, 0) + "</set>";

TEST(CheckDoubleBricks, WarnsOnceAndTheLaterShapeWinsTheIndex) {
  DatasetFixture f;
  const std::string bricks = "<bricks>" + Stone("3001", Entry(1, 2, 4, 9)) +
                             Stone("3001b", Entry(1, 4, 2, 9)) + Stone("3003", Entry(1, 2, 2, 7)) +
                             Stone("L-shape", Entry(1, 2, 2, 7)) + "</bricks>";
  ASSERT_TRUE(f.ReadTable(Dataset(kColours, bricks)).ok);
  EXPECT_EQ(f.table.ShapeIndex[2][4], 1);
  EXPECT_EQ(f.table.ShapeIndex[2][2], 3);
  const auto warnings = f.prompter.Texts("warn");
  ASSERT_EQ(warnings.size(), 2u);  // double bricks, then equal colours
  EXPECT_EQ(warnings[0],
            "Double bricks detected (2x4). Please replace or remove these bricks.\n"
            "Tessellora will not distinguish between these double bricks sizes.");
}

TEST(ShapeIndex, EntriesSurviveLaterTables) {
  DatasetFixture f;
  ASSERT_TRUE(f.ReadTable(Dataset(kColours, "<bricks>" + Stone("3001", Entry(3, 2, 4, 9)) + "</bricks>")).ok);
  ASSERT_TRUE(f.ReadTable(Dataset(kColours, "<bricks>" + Stone("3005", Entry(3, 1, 1, 3)) + "</bricks>")).ok);
  EXPECT_EQ(f.table.ShapeIndex[1][1], 0);
  EXPECT_EQ(f.table.ShapeIndex[2][4], 0);  // left from the first table
}

TEST(CheckEqualColours, ListForTheClipboardAndOneWarning) {
  DatasetFixture f;
  const DatasetReadOutcome outcome =
      f.ReadTable(Dataset(kColours, "<bricks>" + Stone("3005", Entry(3, 1, 1, 3)) + "</bricks>"));
  ASSERT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.equalColours, "White = Snow\n");
  EXPECT_EQ(f.prompter.Texts("warn").at(0),
            "The following colours are equal:\n\nWhite = Snow\n\nThere is a high risk of wrongly selected "
            "colours.");

  test::RecordingPrompter quiet;
  f.table.ColourRGB[1] = {254, 255, 255};
  EXPECT_EQ(CheckEqualColours(f.table, quiet, LanguageTexts::BuiltinEnglish()), "");
  EXPECT_TRUE(quiet.said.empty());
}

TEST(EstimateCost, SumsUsedBricksAndRoundsHalfToEven) {
  ColourTable t;
  t.Allocate(2, 2);
  t.Unity = 100;
  t.BrickAvailable(0, 0) = t.BrickAvailable(1, 0) = t.BrickAvailable(1, 1) = 1;
  t.BrickCost(0, 0) = 50;
  t.BrickUsed(0, 0) = 5;  // 2.50
  t.BrickCost(1, 1) = 7;
  t.BrickUsed(1, 1) = 100;  // 7.00, but colour 1 is not in the result
  t.BrickUsed(1, 0) = 0;
  t.ColourUsed = {1, 0};
  t.BrickShapeUsed = {1, 1};
  EXPECT_EQ(EstimateCost(t), 2);  // 2.5 rounds to the even 2
  t.ColourUsed = {1, 1};
  EXPECT_EQ(EstimateCost(t), 10);  // 9.5 rounds to 10
  t.BrickShapeUsed = {0, 1};
  EXPECT_EQ(EstimateCost(t), 7);
  t.Unity = 0;
  EXPECT_EQ(EstimateCost(t), 0);
}

TEST(EstimateCost, LargestPricesDoNotWrap) {
  ColourTable t;
  t.Allocate(1, 1);
  t.Unity = 1;
  t.BrickAvailable(0, 0) = 1;
  t.BrickCost(0, 0) = 2147483647;
  t.BrickUsed(0, 0) = 3;
  t.ColourUsed = {1};
  t.BrickShapeUsed = {1};
  // Summed in single precision: 3 x 2147483647 is 6442450944 there.
  EXPECT_EQ(EstimateCost(t), 6442450944);
}

}  // namespace
}  // namespace tessellora
