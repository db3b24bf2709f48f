// The photo filter's blend modes: hand-worked pixels of each mode, the
// opacity mix, the fast fill against the per-pixel definition, and the names.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string_view>
#include <utility>

#include "core/Colour.h"
#include "core/Image.h"
#include "imaging/Blend.h"

namespace tessellora {
namespace {

constexpr uint32_t Pixel(int red, int green, int blue, int alpha = 255) {
  return Argb(alpha, red, green, blue);
}

struct PixelCase {
  std::string_view mode;
  uint32_t base;
  uint32_t layer;
  uint32_t expected;
  int y = 0;
};

// Each row carries three channel cases of a channel-wise mode (worked out
// by hand; quotients rounded, halves to even).
TEST(BlendPixel, HandWorkedCases) {
  const PixelCase cases[] = {
      {"Normal", Pixel(10, 200, 255), Pixel(0, 128, 255), Pixel(0, 128, 255)},
      {"Additive", Pixel(100, 200, 0), Pixel(100, 100, 0), Pixel(200, 255, 0)},
      {"Difference", Pixel(10, 200, 255), Pixel(200, 10, 0), Pixel(190, 190, 255)},
      // 25600 / 1 clamped; 25600 / 200 = 128; 65280 / 256 = 255.
      {"Divide", Pixel(100, 100, 255), Pixel(0, 199, 255), Pixel(255, 128, 255)},
      // 256 / 255 = 1.004; 768 / 102 = 7.53 rounds up.
      {"Divide", Pixel(1, 3, 0), Pixel(254, 101, 0), Pixel(1, 8, 0)},
      // 16384 / 255 = 64.25; 40000 / 255 = 156.9.
      {"Multiply", Pixel(255, 128, 200), Pixel(255, 128, 200), Pixel(255, 64, 157)},
      {"OR", Pixel(0xF0, 0x0F, 0xAA), Pixel(0x0F, 0x0F, 0x55), Pixel(0xFF, 0x0F, 0xFF)},
      {"AND", Pixel(0xF0, 0x0F, 0xAA), Pixel(0x0F, 0x0F, 0x55), Pixel(0x00, 0x0F, 0x00)},
      {"XOR", Pixel(0xF0, 0x0F, 0xAA), Pixel(0x0F, 0x0F, 0x55), Pixel(0xFF, 0x00, 0xFF)},
      {"Lighten (MAX)", Pixel(10, 200, 50), Pixel(20, 100, 50), Pixel(20, 200, 50)},
      {"Darken (MIN)", Pixel(10, 200, 50), Pixel(20, 100, 50), Pixel(10, 100, 50)},
      // 1.5 -> 2, 2.5 -> 2, 127.5 -> 128.
      {"Average", Pixel(1, 2, 255), Pixel(2, 3, 0), Pixel(2, 2, 128)},
      // 255 - 127 * 127 / 255 (63.25).
      {"Screen", Pixel(0, 255, 128), Pixel(0, 0, 128), Pixel(0, 255, 192)},
      {"Negation", Pixel(0, 255, 200), Pixel(0, 255, 100), Pixel(0, 0, 210)},
      // 256 - 32768 / 255 (128.5 -> 129).
      {"Exclusion", Pixel(255, 255, 128), Pixel(255, 0, 128), Pixel(0, 255, 127)},
      // 40000 / 255; 255 - 17050 / 255; 255 - 254.
      {"Overlay", Pixel(100, 200, 128), Pixel(200, 100, 0), Pixel(157, 188, 1)},
      {"Hard Light", Pixel(100, 200, 255), Pixel(200, 100, 0), Pixel(188, 157, 0)},
      // 128 * 32640 / 65025 = 64.25; 128 * 97410 / 65025 = 191.75.
      {"Soft Light", Pixel(128, 128, 255), Pixel(0, 255, 0), Pixel(64, 192, 255)},
      // Layer lightness 1/2: (a + b) / 2 (177.5 -> 178, 50.5 -> 50).
      {"X-Fader", Pixel(100, 101, 50), Pixel(255, 0, 0), Pixel(178, 50, 25)},
      // Layer lightness 0.4: 0.6 a + 0.4 b.
      {"X-Fader", Pixel(0, 255, 100), Pixel(204, 102, 0), Pixel(82, 194, 60)},
      {"X-Fader", Pixel(0, 255, 100), Pixel(255, 255, 255), Pixel(255, 255, 255)},
      {"X-Fader", Pixel(0, 255, 100), Pixel(0, 0, 0), Pixel(0, 255, 100)},
      // 12750 / 155 = 82.3; a white base; a black layer.
      {"Color Edge", Pixel(100, 255, 200), Pixel(50, 10, 0), Pixel(82, 255, 0)},
      // 255 - 39525 / 200 (197.6); a white base stays; a black layer.
      {"Color Burn", Pixel(100, 255, 100), Pixel(200, 0, 0), Pixel(57, 255, 0)},
      {"Inverse Color ", Pixel(1, 2, 3), Pixel(0, 100, 255), Pixel(255, 155, 0)},
      // 25500 / 205 = 124.4; black stays black under white; white layer.
      {"Dodge", Pixel(100, 0, 10), Pixel(50, 255, 255), Pixel(124, 0, 255)},
      {"Inverse Color Burn", Pixel(200, 0, 50), Pixel(100, 255, 100), Pixel(57, 255, 0)},
      // 25500 / 310 = 82.3; 255 - 39525 / 400 (98.8); 255 - 127.5 (-> 128).
      {"Soft Dodge", Pixel(100, 200, 255), Pixel(100, 100, 0), Pixel(82, 156, 127)},
      {"Soft Burn", Pixel(100, 255, 100), Pixel(100, 0, 200), Pixel(82, 0, 156)},
      // 40000 / 155 clamped; 10000 / 55 = 181.8; black stays black.
      {"Reflect", Pixel(200, 100, 0), Pixel(100, 200, 255), Pixel(255, 182, 0)},
      // 10000 / 55; a white base; 2500 / 255 = 9.8.
      {"Glow", Pixel(200, 255, 0), Pixel(100, 10, 50), Pixel(182, 255, 10)},
      {"Freeze", Pixel(155, 255, 0), Pixel(55, 0, 0), Pixel(73, 255, 0)},
      {"Eat", Pixel(55, 0, 0), Pixel(155, 255, 100), Pixel(73, 255, 0)},
      {"Subtractive", Pixel(100, 200, 255), Pixel(100, 100, 255), Pixel(0, 45, 255)},
      // 127.5 -> 128; 255 (0.25 + 0.25 * 0.00616) = 64.1.
      {"Interpolation", Pixel(0, 128, 255), Pixel(255, 0, 255), Pixel(128, 64, 255)},
      {"Stamp", Pixel(0, 100, 255), Pixel(128, 200, 255), Pixel(0, 244, 255)},
      {"Red", Pixel(0x10, 0x20, 0x30), Pixel(0xA0, 0xB0, 0xC0), Pixel(0xA0, 0x20, 0x30)},
      {"Green", Pixel(0x10, 0x20, 0x30), Pixel(0xA0, 0xB0, 0xC0), Pixel(0x10, 0xB0, 0x30)},
      {"Blue", Pixel(0x10, 0x20, 0x30), Pixel(0xA0, 0xB0, 0xC0), Pixel(0x10, 0x20, 0xC0)},
      // HSL (0, 0.476, 0.588) takes the green's hue 2; alpha is the base's.
      {"Hue", Pixel(200, 100, 100, 0x80), Pixel(0, 255, 0), Pixel(100, 200, 100, 0x80)},
      // Orange places green at 128 / 255 between min and max: 150.2.
      {"Hue", Pixel(200, 100, 100), Pixel(255, 128, 0), Pixel(200, 150, 100)},
      // A grey has no hue to give or to keep.
      {"Hue", Pixel(128, 128, 128), Pixel(0, 255, 0), Pixel(128, 128, 128)},
      {"Hue", Pixel(200, 100, 100), Pixel(90, 90, 90), Pixel(200, 100, 100)},
      // Saturation 1 at lightness 300 / 510: max 1, min 90 / 510.
      {"Saturation", Pixel(200, 100, 100), Pixel(255, 0, 0), Pixel(255, 45, 45)},
      {"Saturation", Pixel(200, 100, 100), Pixel(50, 50, 50), Pixel(150, 150, 150)},
      {"Saturation", Pixel(60, 60, 60), Pixel(255, 0, 0), Pixel(60, 60, 60)},
      // Red at lightness 0.2; a grey layer gives the base's lightness.
      {"Color", Pixel(51, 51, 51), Pixel(255, 0, 0), Pixel(102, 0, 0)},
      {"Color", Pixel(200, 100, 50), Pixel(70, 70, 70), Pixel(125, 125, 125)},
      // Red at lightness 0.8.
      {"Luminosity", Pixel(255, 0, 0), Pixel(204, 204, 204), Pixel(255, 153, 153)},
      {"Luminosity", Pixel(100, 100, 100), Pixel(0, 255, 0), Pixel(128, 128, 128)},
      // Rec. 601 greys 76.2 and 29.1.
      {"Stereo BW", Pixel(255, 0, 0), Pixel(0, 0, 255), Pixel(76, 29, 29)},
      {"Stereo Color", Pixel(10, 20, 30), Pixel(40, 50, 60), Pixel(10, 50, 60)},
      {"Stereo Color ", Pixel(10, 20, 30), Pixel(40, 50, 60), Pixel(40, 20, 30)},
      // Red 288.9, green and blue below 0; then red below 0, green 278.9,
      // blue 265.5; then 36.8, 69.4, -12.8.
      {"Dubois", Pixel(255, 255, 255), Pixel(0, 0, 0), Pixel(255, 0, 0)},
      {"Dubois", Pixel(0, 0, 0), Pixel(255, 255, 255), Pixel(0, 255, 255)},
      {"Dubois", Pixel(100, 0, 0), Pixel(0, 100, 0), Pixel(37, 69, 0)},
      {"Stereo Even", Pixel(1, 2, 3), Pixel(4, 5, 6), Pixel(1, 2, 3), 0},
      {"Stereo Even", Pixel(1, 2, 3), Pixel(4, 5, 6), Pixel(4, 5, 6), 1},
      {"Stereo Odd", Pixel(1, 2, 3), Pixel(4, 5, 6), Pixel(4, 5, 6), 2},
      {"Stereo Odd", Pixel(1, 2, 3, 0x40), Pixel(4, 5, 6), Pixel(1, 2, 3, 0x40), 3},
      // Rec. 709 luma of the green, 182.4, against HSL lightness 128 above.
      {"Luminosity II", Pixel(100, 100, 100), Pixel(0, 255, 0), Pixel(182, 182, 182)},
      // Shifted to (1.289, 0.289, 0.289), pulled in towards luma 0.502.
      {"Luminosity II", Pixel(255, 0, 0), Pixel(128, 128, 128), Pixel(255, 94, 94)},
  };
  for (const PixelCase& c : cases) {
    const int mode = BlendModeIndex(c.mode);
    ASSERT_GE(mode, 0) << c.mode;
    EXPECT_EQ(BlendPixel(mode, c.base, c.layer, 5, c.y), c.expected)
        << c.mode << " base " << std::hex << c.base << " layer " << c.layer << " y " << std::dec << c.y;
  }
}

TEST(BlendFill, OpacityMixesBlendAndBaseWithRounding) {
  const int multiply = BlendModeIndex("Multiply");
  Image picture(2, 1);
  picture.at(0, 0) = Pixel(200, 100, 255, 0x33);
  picture.at(1, 0) = Pixel(0, 255, 1);
  const uint32_t layer = Pixel(128, 0, 255);
  const Image original = picture;

  ASSERT_TRUE(BlendFill(picture, layer, multiply, 0));
  EXPECT_EQ(picture, original);

  ASSERT_TRUE(BlendFill(picture, layer, multiply, 255));
  EXPECT_EQ(picture.at(0, 0), Pixel(100, 0, 255, 0x33));  // 25600 / 255 = 100.4
  EXPECT_EQ(picture.at(1, 0), Pixel(0, 0, 1));

  // Blend (100, 0, 255) and (0, 0, 1) at 128: (blend * 128 + base * 127) / 255:
  // (12800 + 25400) / 255 = 149.8, 12700 / 255 = 49.8, 255; 0, 32385 / 255 = 127, 1.
  picture = original;
  ASSERT_TRUE(BlendFill(picture, layer, multiply, 128));
  EXPECT_EQ(picture.at(0, 0), Pixel(150, 50, 255, 0x33));
  EXPECT_EQ(picture.at(1, 0), Pixel(0, 127, 1));
}

// The lookup tables of the channel-wise modes and the per-pixel path of the
// others give what BlendPixel defines, mixed by opacity, on every mode; odd
// and even rows and any alpha included.
TEST(BlendFill, MatchesBlendPixelForEveryMode) {
  std::mt19937 random(3);
  Image source(7, 5);
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) source.at(x, y) = static_cast<uint32_t>(random());
  }
  source.at(0, 0) = Pixel(0, 0, 0);
  source.at(1, 0) = Pixel(255, 255, 255);
  const uint32_t layers[] = {Pixel(0, 0, 0), Pixel(255, 255, 255), 0x00C83C91u};
  for (int mode = 0; mode < kBlendModeCount; ++mode) {
    for (const uint32_t layer : layers) {
      for (const int opacity : {255, 77}) {
        Image picture = source;
        ASSERT_TRUE(BlendFill(picture, layer, mode, opacity));
        for (int y = 0; y < source.height(); ++y) {
          for (int x = 0; x < source.width(); ++x) {
            const uint32_t base = source.at(x, y);
            const uint32_t blend = BlendPixel(mode, base, layer, x, y);
            uint32_t expected = base & 0xFF000000u;
            for (int shift : {16, 8, 0}) {
              const uint32_t b = (blend >> shift) & 0xFF;
              const uint32_t a = (base >> shift) & 0xFF;
              const uint32_t o = static_cast<uint32_t>(opacity);
              expected |= ((b * o + a * (255 - o) + 127) / 255) << shift;
            }
            ASSERT_EQ(picture.at(x, y), expected)
                << kBlendModeNames[static_cast<size_t>(mode)] << " layer " << std::hex << layer << " opacity "
                << std::dec << opacity << " at " << x << "," << y;
          }
        }
      }
    }
  }
}

TEST(BlendFill, RefusesModeOrOpacityOutOfRangeAndLeavesThePicture) {
  Image picture(3, 2, Pixel(10, 20, 30));
  const Image original = picture;
  for (const auto& [mode, opacity] :
       {std::pair{-1, 255}, std::pair{kBlendModeCount, 255}, std::pair{0, 256}, std::pair{0, -1}}) {
    EXPECT_FALSE(BlendFill(picture, Pixel(255, 0, 0), mode, opacity)) << mode << " " << opacity;
    EXPECT_EQ(picture, original);
  }
}

TEST(BlendModeNames, ListOrderAndDistinctStereoColours) {
  EXPECT_EQ(kBlendModeNames.size(), 46u);
  EXPECT_EQ(kBlendModeNames[0], "Normal");
  EXPECT_EQ(kBlendModeNames[17], "X-Fader");
  EXPECT_EQ(kBlendModeNames[20], "Inverse Color ");
  EXPECT_EQ(kBlendModeNames[28], "Eat");
  EXPECT_EQ(kBlendModeNames[40], "Stereo Color");
  EXPECT_EQ(kBlendModeNames[41], "Stereo Color ");
  EXPECT_EQ(kBlendModeNames[45], "Luminosity II");
  // Different modes behind the two names.
  EXPECT_NE(BlendPixel(40, Pixel(10, 20, 30), Pixel(40, 50, 60), 0, 0),
            BlendPixel(41, Pixel(10, 20, 30), Pixel(40, 50, 60), 0, 0));
}

TEST(BlendModeIndex, ExactThenIgnoringCaseAndTrailingBlanks) {
  const std::pair<std::string_view, int> cases[] = {
      {"Normal", 0},           {"X-Fader", 17},      {"Inverse Color ", 20}, {"Inverse Color", 20},
      {"inverse color  ", 20}, {"Stereo Color", 40}, {"Stereo Color ", 41},  {"STEREO COLOR  ", 40},
      {"lighten (max)", 8},    {"Luminosity", 38},   {"luminosity ii", 45},  {"", -1},
      {" Normal", -1},         {"Lighten", -1},      {"Heat", -1},
  };
  for (const auto& [name, index] : cases) EXPECT_EQ(BlendModeIndex(name), index) << "'" << name << "'";
}

}  // namespace
}  // namespace tessellora
