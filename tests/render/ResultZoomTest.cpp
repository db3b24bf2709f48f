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

TEST(ResultZoom, FitLeavesNoScrollBar) {
  // Where the rounded zoom would draw the picture a pixel larger than the
  // viewer, the fit is one percent less.
  EXPECT_EQ(FitZoom(800, 600, 1601, 600), 49);  // 49.97 % rounds to 50: 801 pixels wide
  EXPECT_EQ(FitZoom(800, 600, 400, 1201), 49);  // the same downwards
  EXPECT_EQ(FitZoom(303, 900, 200, 100), 151);  // 151.5 % rounds to 152: 304 pixels
  EXPECT_EQ(FitZoom(101, 900, 200, 100), 50);   // 50.5 % rounds to 50, which fits
  // A wall of 40 x 40 studs at 20 pixels has rows of 24: its height decides.
  EXPECT_EQ(FitZoom(700, 500, 800, 960), 52);

  const struct { int width, height; } viewers[] = {{640, 480}, {517, 389}, {1000, 700}, {333, 901}};
  for (const auto& viewer : viewers)
    for (int width = 40; width < 4000; width += 37)
      for (int height = 40; height < 4000; height += 53) {
        const int zoom = FitZoom(viewer.width, viewer.height, width, height);
        EXPECT_LE(ZoomedLength(width, zoom), viewer.width) << width << " x " << height;
        EXPECT_LE(ZoomedLength(height, zoom), viewer.height) << width << " x " << height;
      }
}

TEST(ResultZoom, ZoomedLengthRoundsHalvesUp) {
  EXPECT_EQ(ZoomedLength(1601, 50), 801);  // 800.5
  EXPECT_EQ(ZoomedLength(960, 52), 499);   // 499.2
  EXPECT_EQ(ZoomedLength(10, 1), 1);       // never empty
}

TEST(ResultZoom, WheelZoomsByAFactorWithinTheBarsRange) {
  const struct {
    int zoom, delta, minimum, maximum, expected;
  } cases[] = {
      {100, 120, 1, 200, 120},   // a notch away from the user enlarges by 1.2
      {100, -120, 1, 200, 83},   // and towards the user reduces as much
      {100, 240, 1, 200, 144},   // two notches at once
      {100, 60, 1, 200, 110},    // half a notch of a fine wheel
      {2, 120, 1, 200, 3},       // 2.4 would round back to 2
      {2, -120, 1, 200, 1},      //
      {1, -120, 1, 200, 1},      // the bar's minimum
      {190, 120, 1, 200, 200},   // the bar's maximum
      {200, 120, 1, 200, 200},   //
      {150, 120, 1, 100, 150},   // a fit above a Ministeck bar is not pulled back
      {150, -120, 1, 100, 100},  // but reducing lands on the bar
      {100, 0, 1, 200, 100},     // a sideways turn
  };
  for (const auto& c : cases)
    EXPECT_EQ(WheelZoom(c.zoom, c.delta, c.minimum, c.maximum), c.expected)
        << c.zoom << " turned by " << c.delta;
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
