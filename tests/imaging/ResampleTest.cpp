// Resampling, the edge-preserving reduction, the load-time size guard and
// rotation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/Numbers.h"
#include "imaging/Imaging.h"
#include "imaging/ImagingInternal.h"

namespace tessellora {
namespace {

const ResampleFilter kFilters[] = {ResampleFilter::Nearest, ResampleFilter::Linear, ResampleFilter::Bicubic,
                                   ResampleFilter::Lanczos3, ResampleFilter::BSpline};

std::string NameOf(ResampleFilter filter) {
  switch (filter) {
    case ResampleFilter::Nearest:
      return "nearest";
    case ResampleFilter::Linear:
      return "linear";
    case ResampleFilter::Bicubic:
      return "bicubic";
    case ResampleFilter::Lanczos3:
      return "lanczos3";
    case ResampleFilter::BSpline:
      return "b-spline";
  }
  return "?";
}

Image Row(std::vector<uint32_t> pixels) {
  Image image(static_cast<int>(pixels.size()), 1);
  for (size_t i = 0; i < pixels.size(); ++i) image.at(static_cast<int>(i), 0) = pixels[i];
  return image;
}

int Channel(uint32_t p, int shift) {
  return static_cast<int>((p >> shift) & 0xFF);
}

// The resampler's inline rounding must be Round, clamped.
TEST(RoundToByte, AgreesWithRoundClamped) {
  for (int i = -2048; i <= 256 * 1024; ++i) {
    const double v = i / 1024.0;
    ASSERT_EQ(imaging::RoundToByte(v), std::clamp(Round(v), 0, 255)) << v;
    const double below = std::nextafter(v, -1.0);
    ASSERT_EQ(imaging::RoundToByte(below), std::clamp(Round(below), 0, 255)) << below;
  }
}

TEST(Resample, ConstantPictureStaysConstant) {
  const uint32_t colours[] = {0xFF336699, 0x80C0FFEE, 0xFFFFFFFF, 0x01FF8000};
  const std::pair<int, int> sizes[] = {{12, 7}, {5, 3}, {1, 1}, {100, 61}, {37, 23}, {74, 9}};
  for (ResampleFilter filter : kFilters) {
    for (uint32_t colour : colours) {
      const Image source(37, 23, colour);
      for (const auto& [w, h] : sizes) {
        const Image target = Resample(source, w, h, filter);
        EXPECT_EQ(target, Image(w, h, colour))
            << NameOf(filter) << " " << std::hex << colour << std::dec << " to " << w << "x" << h;
      }
    }
  }
}

// A one-pixel checkerboard shrunk must come out grey: the kernel is widened
// by the scale. Sampling an unwidened kernel at the target centres would
// give black and white when shrinking by 3 (the centres fall on pixels).
TEST(Resample, ShrinkingACheckerboardGivesGrey) {
  Image board(60, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) board.at(x, y) = (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000;
  for (ResampleFilter filter : kFilters) {
    if (filter == ResampleFilter::Nearest) continue;
    for (int factor : {2, 3}) {
      const Image target = Resample(board, 60 / factor, 60 / factor, filter);
      const int margin = 3;  // the border repeats, which is not a checkerboard
      const int tolerance = factor == 2 ? 1 : 24;
      for (int y = margin; y < target.height() - margin; ++y) {
        for (int x = margin; x < target.width() - margin; ++x) {
          const uint32_t p = target.at(x, y);
          ASSERT_NEAR(Channel(p, 0), 128, tolerance) << NameOf(filter) << " / " << factor;
          ASSERT_EQ(Channel(p, 0), Channel(p, 16));
          ASSERT_EQ(p >> 24, 0xFFu);
        }
      }
    }
  }
}

TEST(Resample, LinearEnlargingInterpolatesBetweenCentres) {
  // Centres of the 4 target pixels sit at -0.25, 0.25, 0.75 and 1.25.
  const Image target = Resample(Row({0xFF000000, 0xFFFFFFFF}), 4, 1, ResampleFilter::Linear);
  EXPECT_EQ(target, Row({0xFF000000, 0xFF404040, 0xFFBFBFBF, 0xFFFFFFFF}));
}

// Also at a size where the rows are split over two threads.
TEST(Resample, InterpolatingFiltersKeepThePictureAtTheSameSize) {
  std::mt19937 random(3);
  for (const auto& [w, h] : {std::pair{17, 13}, std::pair{600, 450}}) {
    Image source(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) source.at(x, y) = static_cast<uint32_t>(random()) | 0x01000000u;
    for (ResampleFilter filter : {ResampleFilter::Nearest, ResampleFilter::Linear, ResampleFilter::Bicubic,
                                  ResampleFilter::Lanczos3}) {
      EXPECT_EQ(Resample(source, w, h, filter), source) << NameOf(filter) << " " << w << "x" << h;
    }
  }
}

// Colours are filtered premultiplied: the colour of transparent pixels must
// not show up anywhere.
TEST(Resample, TransparentPixelsLendNoColour) {
  Image source(8, 8, 0xFF0000FF);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) source.at(x, y) = 0x00FF0000;  // transparent red
  for (ResampleFilter filter : kFilters) {
    for (int size : {3, 13}) {
      const Image target = Resample(source, size, size, filter);
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
          const uint32_t p = target.at(x, y);
          if ((p >> 24) == 0) continue;
          ASSERT_EQ(p & 0x00FFFFFF, 0x0000FFu) << NameOf(filter) << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(Resample, NearestPicksTheSourcePixelUnderEachCentre) {
  EXPECT_EQ(Resample(Row({1, 2, 3, 4}), 2, 1, ResampleFilter::Nearest), Row({2, 4}));
  EXPECT_EQ(Resample(Row({1, 2, 3}), 2, 1, ResampleFilter::Nearest), Row({1, 3}));
  EXPECT_EQ(Resample(Row({1, 2}), 4, 1, ResampleFilter::Nearest), Row({1, 1, 2, 2}));
}

// Band by band from rows made on request, the same pixels as the whole
// picture at once; each source row asked for in increasing order.
TEST(ResampleBands, BandsEqualTheWholeResample) {
  std::mt19937 random(7);
  Image source(150, 170);
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x) source.at(x, y) = static_cast<uint32_t>(random()) | 0x80000000u;
  const struct {
    int width, height;
  } sizes[] = {{120, 140}, {150, 170}, {300, 201}, {7, 3}, {60, 1000}};
  for (const ResampleFilter filter : kFilters) {
    if (filter == ResampleFilter::Nearest) continue;
    for (const auto& size : sizes) {
      const Image whole = Resample(source, size.width, size.height, filter);
      const ResampleBands bands(source.width(), source.height(), size.width, size.height, filter);
      Image banded(size.width, size.height);
      for (int top = 0; top < size.height; top = bands.BandTop(top) + 64) {
        ASSERT_EQ(bands.BandTop(top), top);
        int previous = -1;
        const Image band = bands.Band(top, [&](int y, uint32_t* row) {
          ASSERT_GT(y, previous);
          previous = y;
          std::copy(source.row(y), source.row(y) + source.width(), row);
        });
        for (int y = 0; y < band.height(); ++y) std::copy(band.row(y), band.row(y) + size.width, banded.row(top + y));
      }
      EXPECT_EQ(banded, whole) << NameOf(filter) << " to " << size.width << " x " << size.height;
    }
  }
}

TEST(Resample, SizesBelowOneGiveAnEmptyPicture) {
  EXPECT_TRUE(Resample(Image(4, 4), 0, 3, ResampleFilter::Linear).empty());
  EXPECT_TRUE(Resample(Image(4, 4), 3, -1, ResampleFilter::Bicubic).empty());
  EXPECT_TRUE(Resample(Image(), 3, 3, ResampleFilter::Lanczos3).empty());
  EXPECT_TRUE(EdgePreservingResize(Image(4, 4), 0, 2).empty());
}

// Red values of a 4 x 4 picture reduced to 2 x 2. Target (x, y) takes the
// window around source (Round(2x), Round(2y)): columns 0..1 or 1..3.
TEST(EdgePreservingResize, AveragesTheOpaquePixelsOfEachWindow) {
  const int red[4][4] = {{10, 20, 30, 40}, {50, 58, 70, 80}, {90, 100, 110, 120}, {130, 140, 150, 255}};
  Image source(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) source.at(x, y) = 0xFF000000u | static_cast<uint32_t>(red[y][x]) << 16;
  source.at(3, 3) = 0x00FF0000;  // transparent: left out of the (1, 1) window
  const Image target = EdgePreservingResize(source, 2, 2);
  ASSERT_EQ(target.width(), 2);
  ASSERT_EQ(target.height(), 2);
  EXPECT_EQ(target.at(0, 0), 0xFF220000u);  // (10 + 20 + 50 + 58) / 4 = 34.5 -> 34
  EXPECT_EQ(target.at(1, 0), 0xFF320000u);  // 298 / 6 = 49.67 -> 50
  EXPECT_EQ(target.at(0, 1), 0xFF5F0000u);  // 568 / 6 = 94.67 -> 95
  // 828 / 8 = 103.5 -> 104; alpha from the linear filter: the transparent
  // corner has weight 1/4, so 255 * 3/4 = 191.25 -> 191.
  EXPECT_EQ(target.at(1, 1), 0xBF680000u);
}

TEST(EdgePreservingResize, WindowsWithoutOpaquePixelsBecomeTransparent) {
  Image source(8, 8, 0xFFFFFFFF);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) source.at(x, y) = 0x00FF00FF;
  const Image target = EdgePreservingResize(source, 4, 4);
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(target.at(0, y), 0u);           // window columns 0..1
    EXPECT_EQ(target.at(1, y), 0u);           // window columns 1..3
    EXPECT_EQ(target.at(2, y), 0xDFFFFFFFu);  // columns 3..5: white, alpha 255 * 7/8
    EXPECT_EQ(target.at(3, y), 0xFFFFFFFFu);
  }
}

TEST(EdgePreservingResize, EnlargingInEitherDirectionIsNearestNeighbour) {
  std::mt19937 random(5);
  Image source(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) source.at(x, y) = static_cast<uint32_t>(random());
  EXPECT_EQ(EdgePreservingResize(source, 9, 7), Resample(source, 9, 7, ResampleFilter::Nearest));
  EXPECT_EQ(EdgePreservingResize(source, 2, 5), Resample(source, 2, 5, ResampleFilter::Nearest));
}

TEST(ReduceToMaxSide, LargerSideBecomesMaxSide) {
  struct Case {
    int w, h, expectedW, expectedH;
  };
  const Case cases[] = {{4000, 3000, 1296, 972}, {1000, 2000, 648, 1296}, {1296, 1296, 1296, 1296},
                        {1297, 10, 1296, 10},    {3000, 1, 1296, 1},      {300, 200, 300, 200}};
  for (const Case& c : cases) {
    const Image reduced = ReduceToMaxSide(Image(c.w, c.h), 1296);
    EXPECT_EQ(reduced.width(), c.expectedW) << c.w << "x" << c.h;
    EXPECT_EQ(reduced.height(), c.expectedH) << c.w << "x" << c.h;
  }
}

// At the picture's own size the kernels that interpolate skip both passes;
// every alpha with every channel value still comes out as the passes (here
// those of ResampleBands) make it, premultiplied and divided back.
TEST(Resample, OwnSizeGivesWhatThePassesGive) {
  Image source(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      source.at(x, y) = Argb(y, x, 255 - x, (x * 7 + y) & 0xFF);
  for (const ResampleFilter filter : {ResampleFilter::Linear, ResampleFilter::Bicubic}) {
    const ResampleBands bands(256, 256, 256, 256, filter);
    Image passes(256, 256);
    for (int top = 0; top < 256; top += 64) {
      const Image band = bands.Band(top, [&](int y, uint32_t* row) {
        std::copy(source.row(y), source.row(y) + 256, row);
      });
      for (int y = 0; y < band.height(); ++y) std::copy(band.row(y), band.row(y) + 256, passes.row(top + y));
    }
    EXPECT_EQ(Resample(source, 256, 256, filter), passes) << NameOf(filter);
  }
}

TEST(Rotate90, TurnsClockwise) {
  Image source(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) source.at(x, y) = static_cast<uint32_t>(10 * y + x);
  const Image turned = Rotate90(source);
  ASSERT_EQ(turned.width(), 2);
  ASSERT_EQ(turned.height(), 3);
  // Rows of the result: d a / e b / f c for the source rows a b c / d e f.
  const uint32_t expected[3][2] = {{10, 0}, {11, 1}, {12, 2}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(turned.at(x, y), expected[y][x]);
  EXPECT_EQ(Rotate90(Rotate90(Rotate90(turned))), source);
}

}  // namespace
}  // namespace tessellora
