#include "imaging/Preparation.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/Colour.h"

namespace tessellora {
namespace {

Image Row(const std::vector<uint32_t>& pixels) {
  Image image(static_cast<int>(pixels.size()), 1);
  for (size_t x = 0; x < pixels.size(); ++x) image.at(static_cast<int>(x), 0) = pixels[x];
  return image;
}

// Values worked out by hand from the formulas in Preparation.h.
TEST(ColourAdjustments, HandWorkedPixels) {
  const struct {
    const char* name;
    void (*apply)(Image&);
    uint32_t before, after;
  } cases[] = {
      {"red +10 clamps", [](Image& i) { ApplyColourWeights(i, 10, 0, 0); }, Argb(255, 200, 200, 200),
       Argb(255, 255, 200, 200)},
      {"green -10", [](Image& i) { ApplyColourWeights(i, 0, -10, 0); }, Argb(255, 200, 200, 200),
       Argb(255, 200, 140, 200)},
      {"blue +2, red -3", [](Image& i) { ApplyColourWeights(i, -3, 0, 2); }, Argb(9, 55, 0, 100),
       Argb(9, 50, 0, 106)},
      {"contrast +20", [](Image& i) { AdjustContrast(i, 20); }, Argb(255, 200, 100, 128),
       Argb(255, 236, 86, 128)},
      {"contrast -20", [](Image& i) { AdjustContrast(i, -20); }, Argb(255, 0, 255, 128),
       Argb(255, 42, 213, 128)},
      {"saturation +40", [](Image& i) { AdjustSaturation(i, 40); }, Argb(255, 200, 100, 50),
       Argb(255, 230, 90, 20)},
      {"saturation -100 is grey", [](Image& i) { AdjustSaturation(i, -100); }, Argb(7, 200, 100, 50),
       Argb(7, 124, 124, 124)},
      {"grey keeps its saturation", [](Image& i) { AdjustSaturation(i, 40); }, Argb(255, 90, 90, 90),
       Argb(255, 90, 90, 90)},
  };
  for (const auto& c : cases) {
    Image image = Row({c.before});
    c.apply(image);
    EXPECT_EQ(image.at(0, 0), c.after) << c.name << std::hex << " got " << image.at(0, 0);
  }
}

TEST(ChromaKey, ToleranceDecidesWhatIsKeyed) {
  const uint32_t key = Argb(255, 10, 200, 30);
  const std::vector<uint32_t> row = {key, Argb(255, 11, 200, 30), Argb(255, 35, 200, 30),
                                     Argb(255, 36, 200, 30), Argb(255, 10, 175, 55)};
  // Tolerance 0: the key alone; 10 / 100 of 255: differences up to 25.
  const struct {
    double tolerance;
    std::vector<int> alpha;
  } cases[] = {{0.0, {0, 255, 255, 255, 255}}, {0.1, {0, 0, 0, 255, 0}}};
  for (const auto& c : cases) {
    Image image = Row(row);
    RemoveKeyColour(image, key, c.tolerance, 0);
    for (int x = 0; x < image.width(); ++x) {
      EXPECT_EQ(AlphaOf(image.at(x, 0)), c.alpha[static_cast<size_t>(x)]) << c.tolerance << " at " << x;
      EXPECT_EQ(image.at(x, 0) & 0xFFFFFFu, row[static_cast<size_t>(x)] & 0xFFFFFFu) << "colour kept";
    }
  }
}

TEST(ChromaKey, FeatherFadesTheEdgeByKingMoves) {
  const uint32_t key = Argb(255, 0, 255, 0);
  const uint32_t other = Argb(255, 200, 0, 0);
  // Along a row: distance 1, 2, 3 from the keyed pixel with feather 2.
  Image row = Row({key, other, other, other});
  RemoveKeyColour(row, key, 0.0, 2);
  EXPECT_EQ(AlphaOf(row.at(0, 0)), 0);
  EXPECT_EQ(AlphaOf(row.at(1, 0)), 85);  // 255 x 1 / 3
  EXPECT_EQ(AlphaOf(row.at(2, 0)), 170);
  EXPECT_EQ(AlphaOf(row.at(3, 0)), 255);
  // Diagonal neighbours count as distance 1; a picture's own alpha is scaled.
  Image square(3, 3, other);
  square.at(1, 1) = key;
  square.at(0, 0) = Argb(100, 200, 0, 0);
  RemoveKeyColour(square, key, 0.0, 1);
  EXPECT_EQ(AlphaOf(square.at(2, 2)), 127);
  EXPECT_EQ(AlphaOf(square.at(0, 0)), 50);
  EXPECT_EQ(AlphaOf(square.at(1, 1)), 0);
}

}  // namespace
}  // namespace tessellora
