// The Gaussian blur and the Shen-Castan edge detector of the Goo guide.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "core/Colour.h"
#include "imaging/Imaging.h"

namespace tessellora {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

Image FilledSquare(int size, int left, int right, uint32_t inside, uint32_t outside) {
  Image picture(size, size, outside);
  for (int y = left; y < right; ++y)
    for (int x = left; x < right; ++x) picture.at(x, y) = inside;
  return picture;
}

TEST(GaussianBlur, KeepsFlatPicturesAndSpreadsAStepSymmetrically) {
  const Image flat(9, 7, 0xFF336699u);
  EXPECT_EQ(GaussianBlur(flat, 4), flat);

  // A black column on white: the blur darkens both neighbours alike and
  // keeps the column the darkest.
  Image line(21, 5, kWhite);
  for (int y = 0; y < 5; ++y) line.at(10, y) = kBlack;
  const Image blurred = GaussianBlur(line, 4);
  EXPECT_EQ(blurred.at(9, 2), blurred.at(11, 2));
  EXPECT_EQ(blurred.at(6, 2), blurred.at(14, 2));
  EXPECT_LT(RedOf(blurred.at(10, 2)), RedOf(blurred.at(9, 2)));
  EXPECT_LT(RedOf(blurred.at(9, 2)), RedOf(blurred.at(6, 2)));
  EXPECT_EQ(blurred.at(0, 2), kWhite);  // beyond the radius
}

TEST(ShenCastanEdges, OutlinesAFilledSquareInEitherContrast) {
  // Square from 12 to 28 (exclusive) in a 40 x 40 picture.
  for (const bool darkSquare : {true, false}) {
    SCOPED_TRACE(darkSquare ? "black square on white" : "white square on black");
    const Image square = FilledSquare(40, 12, 28, darkSquare ? kBlack : kWhite, darkSquare ? kWhite : kBlack);
    const Image edges = ShenCastanEdges(GaussianBlur(square, 4));
    ASSERT_EQ(edges.width(), 40);
    ASSERT_EQ(edges.height(), 40);
    int onBorder = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        const uint32_t p = edges.at(x, y);
        ASSERT_TRUE(p == kWhite || p == kBlack) << x << "," << y;
        if (p != kBlack) continue;
        // The distance to the square's border (in the Chebyshev sense).
        const int dx = std::max(12 - x, x - 27);
        const int dy = std::max(12 - y, y - 27);
        const int outside = std::max(dx, dy);
        EXPECT_LE(std::abs(outside), 3) << "edge far from the border at " << x << "," << y;
        ++onBorder;
      }
    }
    // Every side is found along most of its length.
    EXPECT_GT(onBorder, 4 * 12);
    for (const int middle : {19, 20}) {
      bool left = false, right = false;
      for (int x = 8; x <= 16; ++x) left = left || edges.at(x, middle) == kBlack;
      for (int x = 23; x <= 31; ++x) right = right || edges.at(x, middle) == kBlack;
      EXPECT_TRUE(left && right) << "row " << middle;
    }
  }
}

TEST(ShenCastanEdges, FlatAndTinyPicturesHaveNoEdges) {
  EXPECT_EQ(ShenCastanEdges(Image(30, 20, 0xFF808080u)), Image(30, 20, kWhite));
  EXPECT_EQ(ShenCastanEdges(Image(2, 2, kBlack)), Image(2, 2, kWhite));
  EXPECT_TRUE(ShenCastanEdges(Image()).empty());
}

}  // namespace
}  // namespace tessellora
