// The colour accuracy of a mosaic: CIEDE2000 per stud against the picture at
// one pixel per stud, its mean and 95th percentile, and the rows per colour.

#include "engine/MatchQuality.h"

#include <gtest/gtest.h>

namespace tessellora {
namespace {

TEST(MatchQuality, MeansPercentileAndColoursByHand) {
  ColourTable table;
  table.Allocate(3, 1);
  const uint32_t red = DisplayValue(255, 0, 0);
  const uint32_t white = DisplayValue(255, 255, 255);
  const uint32_t black = DisplayValue(0, 0, 0);
  table.ColourValues = {black, red, white};
  // Four studs: red on red and black on black (0), black shown white (100),
  // and a stud in a colour the table lacks, which counts in the means only.
  Image reference(4, 1);
  Image matched(4, 1);
  const uint32_t pairs[][2] = {{red, red}, {black, black}, {black, white}, {white, DisplayValue(1, 2, 3)}};
  for (int x = 0; x < 4; ++x) {
    reference.at(x, 0) = pairs[x][0];
    matched.at(x, 0) = pairs[x][1];
  }
  const MatchQuality quality = MeasureMatchQuality(reference, matched, table);
  ASSERT_FALSE(quality.empty());
  // ΔE00 of black and white is 100; white and (1, 2, 3) give their own.
  const double last = quality.ErrorAt(3, 0);
  EXPECT_GT(last, 90);
  EXPECT_NEAR(quality.ErrorAt(2, 0), 100.0, 1e-4);
  EXPECT_NEAR(quality.meanDeltaE2000, (0 + 0 + 100 + last) / 4, 1e-4);
  EXPECT_NEAR(quality.p95DeltaE2000, 100.0, 1e-4);  // rank ceil(3.8) = 4 of 0, 0, ~99, 100
  ASSERT_EQ(quality.perColour.size(), 3u);
  EXPECT_EQ(quality.perColour[0].colour, 0);
  EXPECT_EQ(quality.perColour[0].studs, 1);
  EXPECT_EQ(quality.perColour[2].colour, 2);
  EXPECT_NEAR(quality.perColour[2].meanDeltaE2000, 100.0, 1e-4);

  // Pictures of different sizes are not measured.
  EXPECT_TRUE(MeasureMatchQuality(Image(3, 1), matched, table).empty());
}

}  // namespace
}  // namespace tessellora
