// Grey, smoothing, thresholds, dithering, colour reduction and blending.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>

#include "imaging/Imaging.h"

namespace tessellora {
namespace {

uint32_t Grey(int v, int alpha = 255) {
  return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(v) * 0x010101u;
}

TEST(GreyValue, Rec601WeightsRoundedHalfToEven) {
  const std::pair<uint32_t, int> cases[] = {
      {0xFF000000, 0},   {0xFFFFFFFF, 255}, {0xFFFF0000, 76},  // 76.245
      {0xFF00FF00, 150},                                       // 149.685
      {0xFF0000FF, 29},                                        // 29.07
      {0xFF0000FA, 28},                                        // 28.5 -> 28
      {0xFF0004A8, 22},                                        // 21.5 -> 22
      {0x00808080, 128},                                       // alpha plays no part
  };
  for (const auto& [pixel, grey] : cases) EXPECT_EQ(GreyValue(pixel), grey) << std::hex << pixel;
}

TEST(ToGrey, KeepsAlpha) {
  Image source(2, 1);
  source.at(0, 0) = 0x80FF0000;
  source.at(1, 0) = 0x0000FF00;
  const Image grey = ToGrey(source);
  EXPECT_EQ(grey.at(0, 0), Grey(76, 0x80));
  EXPECT_EQ(grey.at(1, 0), Grey(150, 0));
}

TEST(SymmetricNearestNeighbour, AveragesTheCloserMemberOfEachPair) {
  // Centre 100. Up 90 / down 200 -> 90; left 120 / right 0 -> 120; the
  // diagonals tie (100 / 100 and 50 / 150), so both members count half.
  // (2 * 100 + 2 * 90 + 2 * 120 + 200 + 200) / 10 = 102.
  const int values[3][3] = {{100, 90, 50}, {120, 100, 0}, {150, 200, 100}};
  Image source(3, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) source.at(x, y) = Grey(values[y][x], 77);
  EXPECT_EQ(SymmetricNearestNeighbour(source).at(1, 1), Grey(102, 77));
}

TEST(SymmetricNearestNeighbour, KeepsHardEdges) {
  Image source(6, 6, 0xFF000000);
  for (int y = 0; y < 6; ++y)
    for (int x = 3; x < 6; ++x) source.at(x, y) = 0xFFFFFFFF;
  EXPECT_EQ(SymmetricNearestNeighbour(source), source);
}

// Dark and light pixels with a little noise, in unequal numbers; a few
// transparent white pixels that must not count.
Image Bimodal(int darkShare) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> noise(-12, 12);
  Image image(40, 40);
  for (int i = 0; i < 1600; ++i) {
    const bool dark = i % 100 < darkShare;
    image.data()[i] = Grey((dark ? 60 : 190) + noise(random));
  }
  for (int i = 0; i < 1600; i += 7) image.data()[i] = Grey(255, 0);
  return image;
}

TEST(AutomaticThreshold, SplitsABimodalPictureBetweenItsModes) {
  for (int darkShare : {50, 80, 20}) {
    const Image picture = Bimodal(darkShare);
    for (const auto& [name, threshold] :
         {std::pair{"otsu", OtsuThreshold(picture)}, std::pair{"intermeans", IntermeansThreshold(picture)}}) {
      SCOPED_TRACE(std::string(name) + " with dark share " + std::to_string(darkShare));
      EXPECT_GT(threshold, 72);
      EXPECT_LE(threshold, 178);
      // Every dark pixel black, every light one white.
      const Image bw = Threshold(picture, threshold);
      for (int i = 0; i < 1600; ++i) {
        if ((picture.data()[i] >> 24) == 0) continue;
        const bool light = (picture.data()[i] & 0xFF) > 125;
        ASSERT_EQ(bw.data()[i], light ? 0xFFFFFFFFu : 0xFF000000u);
      }
    }
  }
}

TEST(AutomaticThreshold, TwoLevelsSplitInTheMiddleOneLevelGives128) {
  Image two(10, 1, Grey(50));
  for (int x = 5; x < 10; ++x) two.at(x, 0) = Grey(200);
  // Any split from 51 to 200 separates them; both take the middle.
  EXPECT_EQ(OtsuThreshold(two), 126);
  EXPECT_EQ(IntermeansThreshold(two), 126);
  EXPECT_EQ(OtsuThreshold(Image(4, 4, Grey(30))), 128);
  EXPECT_EQ(IntermeansThreshold(Image(4, 4, Grey(30))), 128);
}

TEST(Threshold, GreyAtOrAboveIsWhiteAlphaKept) {
  Image source(3, 1);
  source.at(0, 0) = Grey(99, 10);
  source.at(1, 0) = Grey(100, 20);
  source.at(2, 0) = Grey(101, 30);
  const Image bw = Threshold(source, 100);
  EXPECT_EQ(bw.at(0, 0), 0x0A000000u);
  EXPECT_EQ(bw.at(1, 0), 0x14FFFFFFu);
  EXPECT_EQ(bw.at(2, 0), 0x1EFFFFFFu);
}

// Both ditherers give pure black and white, keep alpha, and whiten about
// grey / 255 of a uniform picture.
TEST(Dithering, BlackAndWhiteOnlyWithTheRightShareOfWhite) {
  const std::pair<const char*, Image (*)(const Image&)> ditherers[] = {{"ordered", OrderedDitherBW},
                                                                       {"floyd-steinberg", FloydSteinbergBW}};
  for (const auto& [name, dither] : ditherers) {
    for (int level : {0, 1, 64, 128, 192, 254, 255}) {
      const Image result = dither(Image(64, 64, Grey(level, 200)));
      int white = 0;
      for (int i = 0; i < 64 * 64; ++i) {
        const uint32_t p = result.data()[i];
        ASSERT_TRUE(p == 0xC8000000u || p == 0xC8FFFFFFu) << name << std::hex << " " << p;
        white += p == 0xC8FFFFFFu ? 1 : 0;
      }
      EXPECT_NEAR(white / 4096.0, level / 255.0, 0.02) << name << " at grey " << level;
      if (level == 0) {
        EXPECT_EQ(white, 0) << name;
      }
      if (level == 255) {
        EXPECT_EQ(white, 4096) << name;
      }
    }
  }
}

TEST(Dithering, OrderedHalfGreyIsHalfWhiteInEveryTile) {
  const Image result = OrderedDitherBW(Image(8, 8, Grey(128)));
  int white = 0;
  for (int i = 0; i < 64; ++i) white += result.data()[i] == 0xFFFFFFFFu ? 1 : 0;
  EXPECT_EQ(white, 32);
}

Image Photo(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.at(x, y) = 0x80000000u | static_cast<uint32_t>(x * 255 / width) << 16 |
                       static_cast<uint32_t>(y * 255 / height) << 8 | static_cast<uint32_t>((x * y) % 256);
  return image;
}

TEST(QuantiseColours, AtMostTheAskedNumberOfOpaqueColours) {
  const Image photo = Photo(96, 80);
  // 1 and 1000 are clamped to 2 and 256.
  const std::pair<int, int> cases[] = {{1, 2}, {2, 2}, {16, 16}, {256, 256}, {1000, 256}};
  for (const auto& [asked, most] : cases) {
    auto result = QuantiseColours(photo, asked);
    ASSERT_TRUE(result.ok()) << result.error();
    ASSERT_EQ(result->width(), 96);
    ASSERT_EQ(result->height(), 80);
    std::set<uint32_t> colours(result->data(), result->data() + 96 * 80);
    EXPECT_LE(static_cast<int>(colours.size()), most) << asked;
    EXPECT_GE(colours.size(), 2u) << asked;
    for (uint32_t c : colours) ASSERT_EQ(c >> 24, 0xFFu);
  }
}

TEST(QuantiseColours, FewColoursComeBackAsTheyWere) {
  Image source(30, 30, 0xFF1020F0);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 10; ++x) source.at(x, y) = 0xFFE0C000;
  auto result = QuantiseColours(source, 16);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result.value(), source);
}

TEST(BlendOver, MixesEveryChannelByOpacity) {
  const Image bottom(2, 1, 0xFF0A0000);
  Image top(2, 1, 0x0014FF00);
  EXPECT_EQ(BlendOver(bottom, top, 0), bottom);
  EXPECT_EQ(BlendOver(bottom, top, 255), top);
  // Alpha 255 + (0 - 255) * 127/255 = 128; red 10 + 10 * 127/255 = 14.98 -> 15;
  // green 0 + 255 * 127/255 = 127.
  EXPECT_EQ(BlendOver(bottom, top, 127).at(0, 0), 0x800F7F00u);
  // Different sizes: only the common area changes.
  const Image small(1, 1, 0xFFFFFFFF);
  const Image mixed = BlendOver(bottom, small, 255);
  EXPECT_EQ(mixed.at(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(mixed.at(1, 0), 0xFF0A0000u);
}

TEST(DropAlpha, MakesEveryPixelOpaque) {
  Image source(2, 1);
  source.at(0, 0) = 0x00123456;
  source.at(1, 0) = 0x7F654321;
  const Image opaque = DropAlpha(source);
  EXPECT_EQ(opaque.at(0, 0), 0xFF123456u);
  EXPECT_EQ(opaque.at(1, 0), 0xFF654321u);
}

}  // namespace
}  // namespace tessellora
