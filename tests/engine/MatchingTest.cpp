// Matching: distances, the tie order, the fast pass against the plain
// per-pixel definition, colour modes, the automatic crop and cartoon colours.

#include <gtest/gtest.h>

#include <random>

#include "core/Numbers.h"
#include "engine/ColourMode.h"
#include "engine/Matching.h"
#include "engine/ResampleAndMatch.h"

namespace tessellora {
namespace {

ColourTable TableOf(const std::vector<Rgb>& colours) {
  ColourTable t;
  t.Allocate(static_cast<int>(colours.size()), 1);
  for (size_t c = 0; c < colours.size(); ++c) {
    t.ColourRGB[c] = colours[c];
    t.ColourValues[c] = DisplayValue(colours[c]);
    t.ColourNames[c] = "c" + std::to_string(c);
    t.ColourKept[c] = 1;
  }
  return t;
}

Image PictureOf(int width, int height, const std::vector<Rgb>& pixels) {
  Image image(width, height);
  for (int i = 0; i < width * height; ++i) image.data()[i] = DisplayValue(pixels[static_cast<size_t>(i)]);
  return image;
}

TEST(HueDistance, HueStepsRoundHalfToEvenAndWrapAround) {
  const std::pair<Rgb, int> steps[] = {
      {{255, 0, 0}, 0},     {{0, 255, 0}, 85},   {{0, 0, 255}, 170},
      {{128, 128, 128}, 0}, {{255, 255, 0}, 42},  // 1/6 of the circle is 42.5: the red maximum wins the tie,
                                                  // half to even
      {{255, 0, 255}, 212},                       // 5/6 is 212.5
  };
  for (const auto& [colour, step] : steps) EXPECT_EQ(HueStep(colour), step);
  EXPECT_EQ(HueDistance({255, 0, 0}, {0, 0, 255}), 85);     // the short way round
  EXPECT_EQ(HueDistance({0, 255, 0}, {255, 0, 255}), 127);  // 212 - 85
  EXPECT_EQ(HueStepDistance(0, 128), 127);
  EXPECT_EQ(HueStepDistance(0, 127), 127);
  EXPECT_EQ(ColourDistance({10, 20, 30}, {13, 10, 30}), 13);
}

// The plain definition: distances of every colour, the candidate Shell sort,
// the first three candidates.
std::array<int, 3> PlainBestThree(const ColourTable& t, const Rgb& pixel, bool useHue) {
  const int n = t.ColourCount;
  std::vector<int32_t> distance(static_cast<size_t>(n) + 1), candidate(static_cast<size_t>(n) + 1);
  for (int j = 1; j <= n; ++j) {
    candidate[static_cast<size_t>(j)] = j;
    const Rgb& c = t.ColourRGB[static_cast<size_t>(j - 1)];
    distance[static_cast<size_t>(j)] = t.Active[static_cast<size_t>(j - 1)] == 0
                                           ? 100000
                                           : ColourDistance(pixel, c) + (useHue ? HueDistance(pixel, c) : 0);
  }
  SortCandidates(distance, candidate, n);
  std::array<int, 3> best{-1, -1, -1};
  for (int k = 0; k < 3 && k < n; ++k)
    best[static_cast<size_t>(k)] = candidate[static_cast<size_t>(k) + 1] - 1;
  return best;
}

TEST(MatchPicture, EqualsThePlainPerPixelDefinition) {
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    std::mt19937 random(seed);
    // Coarse channel values make equal distances, and so ties, common.
    const int levels[] = {0, 1, 60, 64, 128, 192, 250, 255};
    auto level = [&] { return levels[random() % 8]; };
    const int sizes[] = {1, 2, 3, 4, 5, 13, 14, 40, 41, 150};
    const int colours = sizes[seed % 10];
    std::vector<Rgb> palette;
    for (int c = 0; c < colours; ++c) palette.push_back({level(), level(), level()});
    ColourTable table = TableOf(palette);
    for (auto& active : table.Active) active = random() % 5 == 0 ? 0 : 1;
    const int width = 37;
    const int height = 23;
    std::vector<Rgb> pixels;
    for (int i = 0; i < width * height; ++i) pixels.push_back({level(), level(), level()});
    const Image picture = PictureOf(width, height, pixels);
    for (bool useHue : {false, true}) {
      const ColourMatcher matcher(table, table.Active, useHue);
      Progress progress;
      const MatchOutput out = MatchPicture(picture, matcher, /*wantRanked=*/useHue, progress);
      ASSERT_TRUE(out.completed);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const Rgb pixel = pixels[static_cast<size_t>(y * width + x)];
          const auto plain = PlainBestThree(table, pixel, useHue);
          ASSERT_EQ(out.grid(x, y), plain[0])
              << "seed " << seed << " hue " << useHue << " at " << x << "," << y;
          ASSERT_EQ(out.matched.at(x, y), table.ColourValues[static_cast<size_t>(plain[0])]);
          if (useHue && colours >= 3) {
            ASSERT_EQ(out.ranked[2].at(x, y), table.ColourValues[static_cast<size_t>(plain[2])])
                << "seed " << seed;
          }
        }
      }
    }
  }
}

TEST(MatchPicture, TiesNoActiveColourAndGreyWithHue) {
  // Three colours at the same distance: the lowest index wins.
  const ColourTable three = TableOf({{20, 10, 10}, {0, 10, 10}, {10, 20, 10}});
  EXPECT_EQ(ColourMatcher(three, three.Active, false).Best({10, 10, 10}), 0);

  // No active colour: every stud gets colour 0.
  ColourTable none = TableOf({{200, 0, 0}, {0, 0, 200}, {5, 5, 5}, {9, 9, 9}, {90, 9, 9}});
  none.Active.assign(5, 0);
  Progress progress;
  const MatchOutput out = MatchPicture(PictureOf(2, 1, {{7, 7, 7}, {100, 0, 0}}),
                                       ColourMatcher(none, none.Active, false), false, progress);
  EXPECT_EQ(out.grid(0, 0), 0);
  EXPECT_EQ(out.grid(1, 0), 0);

  // A grey pixel has hue 0: among equally distant colours the red one wins
  // once the hue counts, though it comes later in the table.
  const ColourTable greyish = TableOf({{100, 130, 100}, {130, 100, 100}});
  EXPECT_EQ(ColourMatcher(greyish, greyish.Active, false).Best({110, 110, 110}), 0);
  EXPECT_EQ(ColourMatcher(greyish, greyish.Active, true).Best({110, 110, 110}), 1);

  EXPECT_EQ(NearestColourEuclid(greyish, {1, 1}, {115, 115, 100}), 0);  // tie: lowest index
  EXPECT_EQ(NearestColourEuclid(greyish, {0, 0}, {115, 115, 100}), 1);  // none active: colour 1
}

TEST(MatchPicture, CancelLeavesTheRemainingRowsUntouched) {
  const ColourTable table = TableOf({{0, 0, 0}, {255, 255, 255}});
  const Image picture(200, 100, DisplayValue(100, 100, 100));
  Progress progress;
  progress.Cancel();
  const MatchOutput out = MatchPicture(picture, ColourMatcher(table, table.Active, false), false, progress);
  EXPECT_FALSE(out.completed);
  EXPECT_EQ(out.matched.at(199, 99), DisplayValue(100, 100, 100));
}

TEST(DitherToTable, ErrorSharesGoToTheFourNeighbours) {
  const ColourTable table = TableOf({{1, 1, 1}, {255, 255, 255}});
  const Image picture(3, 3, DisplayValue(100, 100, 100));
  Progress progress;
  const Image out = DitherToTable(picture, table, table.Active, progress);
  // Only the centre is quantised (to black); its error 99 is shared as
  // Round(99 * 7/16) = 43, Round(99 * 3/16) = 19, Round(99 * 5/16) = 31 and
  // Round(99 / 16) = 6.
  EXPECT_EQ(out.at(1, 1), DisplayValue(1, 1, 1));
  EXPECT_EQ(out.at(2, 1), DisplayValue(143, 143, 143));
  EXPECT_EQ(out.at(0, 2), DisplayValue(119, 119, 119));
  EXPECT_EQ(out.at(1, 2), DisplayValue(131, 131, 131));
  EXPECT_EQ(out.at(2, 2), DisplayValue(106, 106, 106));
  EXPECT_EQ(out.at(0, 0), DisplayValue(100, 100, 100));
}

TEST(ApplyColourMode, DitherMixZeroKeepsAndHundredGivesTableColoursInside) {
  const ColourTable table = TableOf({{1, 1, 1}, {255, 255, 255}, {200, 30, 30}});
  std::mt19937 random(7);
  Image picture(12, 9);
  for (int i = 0; i < 12 * 9; ++i)
    picture.data()[i] = DisplayValue(random() % 256, random() % 256, random() % 256);
  Progress progress;
  Image unchanged = picture;
  EXPECT_TRUE(ApplyColourMode(unchanged, kColourDithered, 0, table, table.Active, progress));
  EXPECT_EQ(unchanged, picture);
  Image dithered = picture;
  ApplyColourMode(dithered, kColourDithered, 100, table, table.Active, progress);
  for (int y = 1; y < 8; ++y)
    for (int x = 1; x < 11; ++x) {
      const uint32_t p = dithered.at(x, y);
      EXPECT_TRUE(p == table.ColourValues[0] || p == table.ColourValues[1] || p == table.ColourValues[2]);
    }
  Image original = picture;
  EXPECT_FALSE(ApplyColourMode(original, kOriginalColours, 100, table, table.Active, progress));
}

TEST(AutoCrop, CentredRectangleAndADrawnOneThatSurvivesItsAspect) {
  CropSelection s;
  ComputeCropSelection(s, 100, 100, 1296, 972);
  EXPECT_EQ((std::array<int, 4>{s.SelX1, s.SelY1, s.SelX2, s.SelY2}),
            (std::array<int, 4>{162, 0, 1134, 972}));
  ComputeCropSelection(s, 96, 32, 1296, 972);  // wider than the picture
  EXPECT_EQ((std::array<int, 4>{s.SelX1, s.SelY1, s.SelX2, s.SelY2}),
            (std::array<int, 4>{0, 270, 1296, 702}));

  SaveSelection(s, 500, 400, 100, 0, 40, 40);
  ComputeCropSelection(s, 80, 80, 1296, 972);  // same aspect: the drawn rectangle stays
  EXPECT_EQ((std::array<int, 4>{s.SelX1, s.SelY1, s.SelX2, s.SelY2}), (std::array<int, 4>{100, 0, 500, 400}));
  ComputeCropSelection(s, 80, 60, 1296, 972);
  EXPECT_EQ((std::array<int, 4>{s.SelX1, s.SelY1, s.SelX2, s.SelY2}), (std::array<int, 4>{0, 0, 1296, 972}));
}

TEST(ResampleAndMatch, OneStudMosaicAndCartoonColours) {
  const ColourTable table = TableOf({{250, 0, 0}, {0, 0, 250}, {0, 240, 0}, {10, 10, 10}});
  MosaicSettings settings;
  settings.ResizeMethod = 1;
  MatchRequest request;
  request.width = 1;
  request.height = 1;
  request.settings = &settings;
  Progress progress;
  Logbook log;
  const MatchResult one =
      ResampleAndMatch(Image(4, 4, DisplayValue(0, 30, 200)), table, request, progress, log);
  ASSERT_TRUE(one.completed);
  EXPECT_EQ(one.matched.width(), 1);
  EXPECT_EQ(one.grid(0, 0), 1);

  // Four red studs, three blue, two green, one near-black. Keeping two
  // colours removes black and green; both are as far from red as from blue
  // by RGB distance, and the tie goes to the lower index, red.
  Image picture(10, 1);
  const Rgb row[] = {{250, 0, 0}, {250, 0, 0}, {250, 0, 0}, {250, 0, 0}, {0, 0, 250},
                     {0, 0, 250}, {0, 0, 250}, {0, 240, 0}, {0, 240, 0}, {10, 10, 10}};
  for (int x = 0; x < 10; ++x) picture.at(x, 0) = DisplayValue(row[x]);
  settings.UseCartoon = true;
  settings.CartoonColours = 2;
  settings.AutoCrop = false;
  request.width = 10;
  const MatchResult cartoon = ResampleAndMatch(picture, table, request, progress, log);
  EXPECT_EQ(cartoon.grid(7, 0), 2);  // the grid keeps the first pass
  EXPECT_EQ(cartoon.matched.at(7, 0), table.ColourValues[0]);
  EXPECT_EQ(cartoon.matched.at(9, 0), table.ColourValues[0]);
  EXPECT_EQ(cartoon.matched.at(4, 0), table.ColourValues[1]);
  EXPECT_EQ(cartoon.matched.at(0, 0), table.ColourValues[0]);
}

}  // namespace
}  // namespace tessellora
