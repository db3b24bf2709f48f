// The Goo tool: its brush, the warping steps, the guide of a board, the
// working picture and the preview of the beads.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "core/Colour.h"
#include "layout/Goo.h"

namespace tessellora {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// White with one black column.
Image Stripe(int width, int height, int column) {
  Image picture(width, height, kWhite);
  for (int y = 0; y < height; ++y) picture.at(column, y) = kBlack;
  return picture;
}

TEST(GooBrush, OneInTheMiddleFallingToZeroAtTheInscribedCircle) {
  const GooBrush brush = MakeGooBrush(101);
  ASSERT_EQ(brush.side, 101);
  EXPECT_EQ(brush.at(50, 50), kGooOne);
  // On the circle (the middle of each side) and beyond it (the corners).
  for (const auto& [u, v] : {std::pair{0, 50}, {100, 50}, {50, 0}, {50, 100}, {0, 0}, {100, 100}, {90, 90}}) {
    EXPECT_EQ(brush.at(u, v), 0) << u << "," << v;
  }
  // Radial: equal at equal distances, falling outwards.
  EXPECT_EQ(brush.at(30, 50), brush.at(50, 70));
  EXPECT_EQ(brush.at(30, 50), brush.at(70, 50));
  for (int u = 50; u < 100; ++u) EXPECT_GT(brush.at(u, 50), brush.at(u + 1, 50)) << u;
}

TEST(GooEditor, AZeroLengthDragChangesNothing) {
  GooEditor editor(Stripe(120, 80, 60));
  editor.SetBrushSide(51);
  editor.Press(60, 40);
  for (int tick = 0; tick < 3; ++tick) editor.Step(60, 40);
  EXPECT_EQ(editor.Shown(), editor.Working());
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_EQ(editor.DisplacementX(x, y) | editor.DisplacementY(x, y), 0);
}

TEST(GooEditor, OneStepOfTenPixelsMovesThePictureUnderTheBrushCentreByFive) {
  // The stripe at column 65; the mouse goes down at 60 and moves to 70.
  const Image before = Stripe(200, 100, 65);
  GooEditor editor(before);
  editor.SetBrushSide(101);
  editor.Press(60, 50);
  editor.Step(70, 50);

  EXPECT_EQ(editor.DisplacementX(70, 50), -5 * kGooOne);
  EXPECT_EQ(editor.DisplacementY(70, 50), 0);
  EXPECT_EQ(editor.Shown().at(70, 50), kBlack);
  // Near the centre the weight is nearly 1: the stripe moved nearly as far.
  for (const int y : {45, 50, 55}) {
    EXPECT_LT(RedOf(editor.Shown().at(70, y)), 40) << y;
    EXPECT_GT(RedOf(editor.Shown().at(65, y)), 200) << y;
  }
  // On the brush's circle (its top row) nothing moved.
  EXPECT_EQ(editor.Shown().at(65, 0), kBlack);
  EXPECT_EQ(editor.DisplacementX(70, 0), 0);

  // The movement goes on, halved, while the button is held still.
  editor.Step(70, 50);
  EXPECT_NE(editor.Shown().at(70, 50), kBlack);
}

TEST(GooEditor, AdoptingThePaintedPictureClearsTheField) {
  GooEditor editor(Stripe(100, 60, 50));
  editor.SetBrushSide(41);
  editor.Press(45, 30);
  editor.Step(55, 30);
  editor.ShownForPainting().at(3, 3) = kRed;
  const Image painted = editor.Shown();

  editor.AdoptShown();
  EXPECT_EQ(editor.Working(), painted);
  EXPECT_EQ(editor.DisplacementX(55, 30), 0);
  editor.Press(55, 30);
  editor.Step(55, 30);
  EXPECT_EQ(editor.Shown(), painted);
}

TEST(GooWorkingPicture, PadsWhiteToTheBoardsAspectThenResizes) {
  // A 20 x 10 red source on a square board: white bands above and below.
  const Image working = GooWorkingPicture(Image(20, 10, kRed), 10, 10, 40, 40);
  ASSERT_EQ(working.width(), 40);
  ASSERT_EQ(working.height(), 40);
  EXPECT_EQ(working.at(20, 2), kWhite);
  EXPECT_EQ(working.at(20, 37), kWhite);
  EXPECT_EQ(working.at(0, 20), kRed);
  EXPECT_EQ(working.at(39, 20), kRed);
}

// A 40 x 30 board with a 5 x 4 grid of pegs in its middle.
Image SmallBoard() {
  Image board(40, 30, kWhite);
  for (int x = 12; x <= 28; x += 4)
    for (int y = 9; y <= 21; y += 4) board.at(x, y) = kBlack;
  return board;
}

TEST(GooGuide, ScaledToTheViewWithPegsInColumnOrder) {
  const GooGuide guide = BuildGooGuide(SmallBoard(), '2', 60);
  ASSERT_EQ(guide.picture.height(), 60);
  ASSERT_EQ(guide.picture.width(), 80);  // round(40 / 30 x 60)

  ASSERT_EQ(guide.pegs.size(), 20u);
  EXPECT_EQ(guide.pegs[0], (Peg{12, 9}));
  EXPECT_EQ(guide.pegs[1], (Peg{12, 13}));
  EXPECT_EQ(guide.pegs[4], (Peg{16, 9}));
  EXPECT_EQ(guide.pegs.back(), (Peg{28, 21}));

  // A grey disc at every peg, scaled by 2.
  for (const Peg& peg : guide.pegs) EXPECT_EQ(guide.picture.at(2 * peg.x + 1, 2 * peg.y + 1), 0xFF808080u);
  // The outline of the pegs' discs (radius 8) lies around the grid, none of
  // it in the picture's corners.
  int dark = 0;
  for (int x = 0; x < 80; ++x) dark += GreenOf(guide.picture.at(x, 31)) < 160 ? 1 : 0;
  EXPECT_GT(dark, 0);
  EXPECT_EQ(guide.picture.at(0, 0), kWhite);
  EXPECT_EQ(guide.picture.at(79, 59), kWhite);
}

TEST(GooPreview, ColoursEachPegDiscFromTheWarpedPicture) {
  Image board(20, 20, kWhite);
  const std::vector<Peg> pegs = {{5, 5}, {12, 10}, {19, 19}};
  // The warped picture at twice the board's size: red left, blue right; the
  // last peg's scaled position falls off a picture of 30 x 30.
  Image warped(30, 30, kRed);
  for (int y = 0; y < 30; ++y)
    for (int x = 15; x < 30; ++x) warped.at(x, y) = kBlue;

  const Image preview = GooPreview(board, pegs, warped, 40, '5');
  ASSERT_EQ(preview.width(), 20);
  EXPECT_EQ(preview.at(5, 5), kRed);
  EXPECT_EQ(preview.at(5, 0), kRed);  // within the radius of 7
  EXPECT_EQ(preview.at(12, 10), kBlue);
  EXPECT_EQ(preview.at(19, 19), kWhite);
  EXPECT_EQ(preview.at(0, 19), kWhite);  // no peg near
}

}  // namespace
}  // namespace tessellora
