// Matching: distances, the tie order, the fast pass against the plain
// per-pixel definition, colour modes, the automatic crop and cartoon colours.

#include <gtest/gtest.h>

#include <mutex>
#include <random>

#include "core/Numbers.h"
#include "engine/ColourMode.h"
#include "engine/Matching.h"
#include "engine/ResampleAndMatch.h"
#include "imaging/Imaging.h"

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
      {{255, 0, 0}, 0},
      {{0, 255, 0}, 85},
      {{0, 0, 255}, 170},
      {{128, 128, 128}, 0},
      {{255, 255, 0}, 42},   // 1/6 of the circle is 42.5: the red maximum wins the tie,
                             // half to even
      {{255, 0, 255}, 212},  // 5/6 is 212.5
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

// Colours switched off round by round: matching again from the kept pass
// gives what a new pass gives, ties (common with coarse channel values)
// included, with and without the hue.
TEST(RematchAfterSwitchingOff, EqualsANewPassRoundAfterRound) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    std::mt19937 random(seed);
    const int levels[] = {0, 1, 60, 64, 128, 192, 250, 255};
    auto level = [&] { return levels[random() % 8]; };
    std::vector<Rgb> palette;
    for (int c = 0; c < 30; ++c) palette.push_back({level(), level(), level()});
    ColourTable table = TableOf(palette);
    const int width = 64;
    const int height = 130;  // enough studs for several threads
    std::vector<Rgb> pixels;
    for (int i = 0; i < width * height; ++i) pixels.push_back({level(), level(), level()});
    const Image picture = PictureOf(width, height, pixels);
    const bool useHue = seed % 2 == 0;
    // Every third seed measures in CIEDE2000.
    const ColourMetric metric = seed % 3 == 0 ? ColourMetric::Ciede2000 : ColourMetric::Rgb;
    Progress progress;
    std::vector<uint8_t> alone;
    MatchOutput kept =
        MatchPicture(picture, ColourMatcher(table, table.Active, useHue, metric), false, progress, &alone);
    ASSERT_TRUE(kept.completed);
    while (table.ActiveCount() > 1) {
      for (int off = 0; off < 4; ++off) table.Active[random() % table.Active.size()] = 0;
      if (table.ActiveCount() == 0) table.Active[0] = 1;
      const ColourMatcher matcher(table, table.Active, useHue, metric);
      ASSERT_TRUE(RematchAfterSwitchingOff(picture, matcher, kept, alone, progress));
      std::vector<uint8_t> freshAlone;
      const MatchOutput fresh = MatchPicture(picture, matcher, false, progress, &freshAlone);
      ASSERT_EQ(kept.grid, fresh.grid) << "seed " << seed << ", " << table.ActiveCount() << " colours";
      ASSERT_EQ(kept.matched, fresh.matched);
      ASSERT_EQ(alone, freshAlone);
    }
  }
}

// Many colours at the same least distance, spread among farther ones: the
// candidate sort's larger gaps can move a later tied colour before an
// earlier one, and the match must take whichever the sort puts first.
TEST(ColourMatcher, ASharedLeastDistanceGoesToTheSortsFirst) {
  std::mt19937 random(3);
  int notLowest = 0;
  for (int round = 0; round < 400; ++round) {
    const int n = 5 + static_cast<int>(random() % 146);
    std::vector<Rgb> palette;
    for (int c = 0; c < n; ++c) {
      // The corners of the cube around (1, 1, 1), all 3 away, or far off.
      if (random() % 3 == 0)
        palette.push_back({static_cast<int>(random() % 2) * 2, static_cast<int>(random() % 2) * 2,
                           static_cast<int>(random() % 2) * 2});
      else
        palette.push_back({100 + static_cast<int>(random() % 156), static_cast<int>(random() % 256), 200});
    }
    ColourTable table = TableOf(palette);
    for (auto& active : table.Active) active = random() % 4 == 0 ? 0 : 1;
    const Rgb pixel{1, 1, 1};
    const int expected = PlainBestThree(table, pixel, false)[0];
    ASSERT_EQ(ColourMatcher(table, table.Active, false).Best(pixel), expected) << "round " << round;
    int lowest = -1;
    for (int c = 0; c < n && lowest < 0; ++c)
      if (table.Active[static_cast<size_t>(c)] != 0 &&
          ColourDistance(pixel, palette[static_cast<size_t>(c)]) == 3)
        lowest = c;
    notLowest += lowest >= 0 && expected != lowest ? 1 : 0;
  }
  EXPECT_GT(notLowest, 0);  // the cases that tell the sort from "lowest index first"
}

// The perceptual metrics measure in Lab with the pixel as the reference. A
// green pixel (77, 138, 51) against dark blue, turquoise, white and black:
// RGB 144, 243, 499, 266; CIE76 81.59, 50.74, 72.18, 74.67; CIE94 48.24,
// 34.91, 50.67, 54.16; CIEDE2000 47.75, 31.03, 42.79, 45.61 (worked out by
// hand from the published formulas).
TEST(ColourMatcher, PerceptualMetricsRankByTheirLabDistance) {
  ColourTable table = TableOf({{57, 57, 94}, {96, 213, 200}, {255, 255, 255}, {0, 0, 0}});
  const Rgb green{77, 138, 51};
  const struct {
    ColourMetric metric;
    std::array<int, 3> three;
  } cases[] = {{ColourMetric::Rgb, {0, 1, 3}},
               {ColourMetric::Cie76, {1, 2, 3}},
               {ColourMetric::Cie94, {1, 0, 2}},
               {ColourMetric::Ciede2000, {1, 2, 3}}};
  for (const auto& c : cases) {
    const ColourMatcher matcher(table, table.Active, false, c.metric);
    bool alone = false;
    EXPECT_EQ(matcher.Best(green, alone), c.three[0]) << ColourMetricName(c.metric);
    EXPECT_TRUE(alone);
    EXPECT_EQ(matcher.BestThree(green), c.three) << ColourMetricName(c.metric);
  }
  // The hue term belongs to the RGB distance; an inactive colour is never
  // chosen; a colour the table holds twice ties, and the first one wins.
  EXPECT_EQ(ColourMatcher(table, table.Active, true, ColourMetric::Ciede2000).Best(green), 1);
  table.Active[1] = 0;
  EXPECT_EQ(ColourMatcher(table, table.Active, false, ColourMetric::Ciede2000).Best(green), 2);
  const ColourTable twice = TableOf({{0, 0, 0}, {96, 213, 200}, {96, 213, 200}});
  bool alone = true;
  EXPECT_EQ(ColourMatcher(twice, twice.Active, false, ColourMetric::Cie76).Best(green, alone), 1);
  EXPECT_FALSE(alone);
}

// Best() measures only the colours whose cheap floor may beat the nearest
// found so far; the candidate order measures them all. Both must agree.
TEST(ColourMatcher, PerceptualShortCutsMeasureEveryColourThatCanWin) {
  std::mt19937 random(11);
  auto channel = [&] { return static_cast<int>(random() % 256); };
  for (ColourMetric metric : {ColourMetric::Cie76, ColourMetric::Cie94, ColourMetric::Ciede2000}) {
    for (int round = 0; round < 20; ++round) {
      std::vector<Rgb> palette;
      for (int c = 0; c < 60; ++c) palette.push_back({channel(), channel(), channel()});
      ColourTable table = TableOf(palette);
      for (auto& active : table.Active) active = random() % 5 == 0 ? 0 : 1;
      const ColourMatcher matcher(table, table.Active, false, metric);
      for (int i = 0; i < 200; ++i) {
        const Rgb pixel{channel(), channel(), channel()};
        ASSERT_EQ(matcher.Best(pixel), matcher.BestThree(pixel)[0])
            << ColourMetricName(metric) << " round " << round << " pixel " << pixel.red << "," << pixel.green
            << "," << pixel.blue;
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

// A writer may take each row as it is told: every row comes once, already
// as it is in the result, also when the rows run on several threads.
TEST(MatchPicture, EachRowIsToldOnceWhenFinal) {
  const ColourTable table = TableOf({{0, 0, 0}, {255, 255, 255}, {200, 10, 10}});
  std::mt19937 random(9);
  Image picture(64, 300);
  for (int i = 0; i < 64 * 300; ++i) picture.data()[i] = static_cast<uint32_t>(random());
  std::vector<std::vector<uint32_t>> told(300);
  std::mutex guard;
  Progress progress;
  const MatchOutput out = MatchPicture(picture, ColourMatcher(table, table.Active, false), false, progress,
                                       nullptr, [&](int y, const uint32_t* row) {
                                         std::lock_guard lock(guard);
                                         EXPECT_TRUE(told[static_cast<size_t>(y)].empty()) << y;
                                         told[static_cast<size_t>(y)].assign(row, row + 64);
                                       });
  for (int y = 0; y < 300; ++y)
    EXPECT_EQ(told[static_cast<size_t>(y)],
              std::vector<uint32_t>(out.matched.row(y), out.matched.row(y) + 64));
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

// Colour limiting's calls: a MatchReuse kept from round to round gives
// what calls without it give, for colour modes that read the table
// (dithering) and those that do not, cartoon colours and the hue, also
// when colours come back or the picture changes.
TEST(ResampleAndMatch, KeptWorkGivesTheResultsOfCallsWithoutIt) {
  std::mt19937 random(11);
  std::vector<Rgb> palette;
  for (int c = 0; c < 40; ++c)
    palette.push_back({static_cast<int>(random() % 256), static_cast<int>(random() % 256),
                       static_cast<int>(random() % 256)});
  auto photo = [&](int width, int height) {
    Image picture(width, height);
    for (int i = 0; i < width * height; ++i)
      picture.data()[i] =
          DisplayValue(static_cast<int>(random() % 64) * 4, static_cast<int>(random() % 64) * 4,
                       static_cast<int>(random() % 64) * 4);
    return picture;
  };
  const Image first = photo(97, 81);
  const Image second = photo(97, 81);
  struct Case {
    int colourMode;
    bool useHue;
    bool cartoon;
    int resizeMethod;
  };
  const Case cases[] = {{kOriginalColours, false, false, 0},
                        {kOriginalColours, true, true, 2},
                        {kColourDithered, false, false, 0},
                        {kDespeckleColours, false, true, 3},
                        {kGrayscale, true, false, 1}};
  for (const Case& c : cases) {
    MosaicSettings settings;
    settings.ColourMode = c.colourMode;
    settings.DitherMix = 60;
    settings.UseHue = c.useHue;
    settings.UseCartoon = c.cartoon;
    settings.CartoonColours = 5;
    settings.ResizeMethod = c.resizeMethod;
    ColourTable table = TableOf(palette);
    MatchReuse reuse;
    CropSelection keptSelection;
    CropSelection plainSelection;
    MatchRequest kept;
    kept.width = 60;
    kept.height = 45;
    kept.settings = &settings;
    kept.selection = &keptSelection;
    kept.reuse = &reuse;
    MatchRequest plain = kept;
    plain.selection = &plainSelection;
    plain.reuse = nullptr;
    Progress progress;
    Logbook log;
    // Rounds that switch colours off, one that switches some back on, and
    // one with another picture.
    for (int round = 0; round < 8; ++round) {
      if (round == 6) table.Active.assign(table.Active.size(), 1);
      for (int off = 0; off < 5 && round > 0 && round != 6; ++off) table.Active[random() % 40] = 0;
      const Image& picture = round == 7 ? second : first;
      const MatchResult withReuse = ResampleAndMatch(picture, table, kept, progress, log);
      const MatchResult without = ResampleAndMatch(picture, table, plain, progress, log);
      ASSERT_TRUE(withReuse.completed);
      ASSERT_EQ(withReuse.matched, without.matched) << "mode " << c.colourMode << ", round " << round;
      ASSERT_EQ(withReuse.grid, without.grid);
      ASSERT_EQ(withReuse.sourcePrepared, without.sourcePrepared);
    }
  }
}

// Following the plan while a picture loads and matching from there gives
// ResampleAndMatch's result: with and without the automatic crop, for a
// wall and every resize method with a filter; the smart one has no plan.
TEST(PlanResample, MatchingFromThePlansResultEqualsResampleAndMatch) {
  const ColourTable table = TableOf({{250, 0, 0}, {0, 0, 250}, {0, 240, 0}, {10, 10, 10}, {200, 200, 200}});
  std::mt19937 random(5);
  Image picture(157, 101);
  for (int i = 0; i < 157 * 101; ++i) picture.data()[i] = static_cast<uint32_t>(random());
  const struct {
    bool autoCrop;
    bool sideways;
    int resizeMethod;
    int width, height;
  } cases[] = {{true, false, 0, 40, 40}, {false, false, 0, 40, 40},  {true, true, 2, 30, 50},
               {true, false, 1, 60, 20}, {true, false, 2, 157, 101}, {true, false, 0, 300, 200}};
  for (const auto& c : cases) {
    MosaicSettings settings;
    settings.AutoCrop = c.autoCrop;
    settings.Sideways = c.sideways;
    settings.ResizeMethod = c.resizeMethod;
    settings.ColourMode = kDespeckleColours;
    CropSelection planned;
    CropSelection direct;
    MatchRequest request;
    request.width = c.width;
    request.height = c.height;
    request.settings = &settings;
    request.selection = &planned;
    const std::optional<ResamplePlan> plan = PlanResample(picture.width(), picture.height(), request);
    ASSERT_TRUE(plan.has_value());
    Image cut(plan->x2 - plan->x1, plan->y2 - plan->y1);
    for (int y = 0; y < cut.height(); ++y)
      for (int x = 0; x < cut.width(); ++x) cut.at(x, y) = picture.at(plan->x1 + x, plan->y1 + y);
    Progress progress;
    Logbook log;
    const MatchResult fromPlan =
        MatchResampled(Resample(cut, plan->width, plan->height, plan->filter), table, request, progress, log);
    request.selection = &direct;
    const MatchResult whole = ResampleAndMatch(picture, table, request, progress, log);
    EXPECT_EQ(fromPlan.matched, whole.matched) << c.width << " x " << c.height;
    EXPECT_EQ(fromPlan.grid, whole.grid);
    EXPECT_EQ(fromPlan.sourcePrepared, whole.sourcePrepared);
    EXPECT_EQ(planned.SelX1, direct.SelX1);
    EXPECT_EQ(planned.SelY2, direct.SelY2);
  }
  MosaicSettings smart;
  smart.ResizeMethod = 3;
  MatchRequest request;
  request.settings = &smart;
  EXPECT_FALSE(PlanResample(100, 100, request).has_value());
}

}  // namespace
}  // namespace tessellora
