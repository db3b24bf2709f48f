#include "render/ResultZoom.h"

#include <gtest/gtest.h>

namespace tessellora {
namespace {

TEST(ResultZoom, FitsThePictureByItsTighterSide) {
  EXPECT_EQ(FitZoom(800, 600, 1600, 600), 50);  // width decides
  EXPECT_EQ(FitZoom(800, 600, 400, 1200), 50);  // height decides
  EXPECT_EQ(FitZoom(800, 600, 200, 100), 400);  // small pictures are enlarged
  EXPECT_EQ(FitZoom(1000, 1000, 800, 800), 125);
  EXPECT_EQ(FitZoom(100, 100, 10000, 10000), 1);  // never zero
  EXPECT_EQ(FitZoom(0, 600, 200, 100), 100);      // nothing to fit yet
  EXPECT_EQ(FitZoom(800, 600, 0, 0), 100);
}

TEST(ResultZoom, ZoomBarReachDependsOnWhatWasDrawn) {
  EXPECT_EQ(ZoomBarMaximum(ResultKind::Bricks, 37), 200);
  EXPECT_EQ(ZoomBarMaximum(ResultKind::Ministeck, 37), 100);
  EXPECT_EQ(ZoomBarMaximum(ResultKind::Pegboard, 37), 74);
}

TEST(ResultZoom, CellUnderTheMouse) {
  // 20 pixels per stud at 100 %: pixels 0..20 belong to column 0, 21..40 to 1.
  EXPECT_EQ(CellAt(0, 0, 100, 20, 1.0), (StudCell{0, 0}));
  EXPECT_EQ(CellAt(20, 20, 100, 20, 1.0), (StudCell{0, 0}));
  EXPECT_EQ(CellAt(21, 41, 100, 20, 1.0), (StudCell{1, 2}));
  // Half size: cells are 10 displayed pixels.
  EXPECT_EQ(CellAt(95, 15, 50, 20, 1.0), (StudCell{9, 1}));
  // A wall's cells are 1.2 times as high: at 100 % rows are 24 pixels.
  EXPECT_EQ(CellAt(10, 47, 100, 20, 1.2), (StudCell{0, 1}));
  EXPECT_EQ(CellAt(10, 49, 100, 20, 1.2), (StudCell{0, 2}));
  // At 1 % a stud is a fifth of a pixel: the walk still ends (its step never
  // becomes zero) and each pixel spans five studs.
  EXPECT_EQ(CellAt(5, 5, 1, 20, 1.0), (StudCell{24, 24}));
}

class FollowMe : public ::testing::Test {
 protected:
  void SetUp() override {
    table.Allocate(2, 0);
    table.ColourNames = {"Red", "Blue", ""};
    cells.Resize(6, 6);
    // A standing 2 x 4 brick anchored at (1, 0) and a lying 4 x 2 one at (2, 4).
    for (int x = 1; x < 3; ++x)
      for (int y = 0; y < 4; ++y) cells(x, y) = {0, 2, 4, 1, 0};
    for (int x = 2; x < 6; ++x)
      for (int y = 4; y < 6; ++y) cells(x, y) = {1, 4, 2, 2, 4};
    // A Ministeck L-shape anchored at (4, 0).
    cells(4, 0) = {1, -1, 2, 4, 0};
    cells(4, 1) = {1, -1, 2, 4, 0};
    cells(5, 1) = {1, -1, 2, 4, 0};
  }
  ColourTable table;
  CellBrickMap cells;
  FollowMeWords words;
};

TEST_F(FollowMe, NamesTheCoveringBrickByItsAnchor) {
  EXPECT_EQ(FollowMeText(cells, table, {2, 3}, words), "Red at 2 x 1 (2 x 4 Studs)");
  EXPECT_EQ(FollowMeText(cells, table, {1, 0}, words), "Red at 2 x 1 (2 x 4 Studs)");
  EXPECT_EQ(FollowMeText(cells, table, {5, 5}, words), "Blue at 3 x 5 (4 x 2 Studs)");
  EXPECT_EQ(FollowMeText(cells, table, {5, 1}, words), "Blue at 5 x 1 (2x2  L-shape)");
}

TEST_F(FollowMe, NothingOutsideTheMosaicOrWhereNoBrickLies) {
  EXPECT_EQ(FollowMeText(cells, table, {0, 0}, words), std::nullopt);  // see-through cell
  EXPECT_EQ(FollowMeText(cells, table, {6, 0}, words), std::nullopt);
  EXPECT_EQ(FollowMeText(cells, table, {0, -1}, words), std::nullopt);
  cells(0, 0) = {7, 1, 1, 0, 0};  // a colour the table does not have
  EXPECT_EQ(FollowMeText(cells, table, {0, 0}, words), std::nullopt);
}

TEST_F(FollowMe, UsesTheWordsOfTheLanguage) {
  words = {"Noppen", "L-Form"};
  EXPECT_EQ(FollowMeText(cells, table, {2, 0}, words), "Red at 2 x 1 (2 x 4 Noppen)");
  EXPECT_EQ(FollowMeText(cells, table, {4, 0}, words), "Blue at 5 x 1 (2x2  L-Form)");
}

TEST(ResultZoom, FollowMeLabelPlacement) {
  // Left part of the view: 10 to the right, 20 below.
  EXPECT_EQ(PlaceFollowMeLabel(100, 200, 20, 1000), (LabelPosition{110, 220}));
  // Beyond 0.4 of the width: to the left by 8 pixels per character.
  EXPECT_EQ(PlaceFollowMeLabel(401, 200, 20, 1000), (LabelPosition{241, 220}));
  EXPECT_EQ(PlaceFollowMeLabel(400, 200, 20, 1000), (LabelPosition{410, 220}));
  // Within 61 pixels of the top: 60 above the mouse.
  EXPECT_EQ(PlaceFollowMeLabel(100, 60, 20, 1000), (LabelPosition{110, 0}));
  EXPECT_EQ(PlaceFollowMeLabel(100, 61, 20, 1000), (LabelPosition{110, 81}));
}

TEST(ResultZoom, PanningMovesTheViewAgainstTheMouse) {
  const PanStart start{50, 40, 200, 300};
  EXPECT_EQ(PanOffset(start, 200, 300), (LabelPosition{50, 40}));
  EXPECT_EQ(PanOffset(start, 180, 330), (LabelPosition{70, 10}));
}

}  // namespace
}  // namespace tessellora
