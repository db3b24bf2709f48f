// Colour limiting: exclusions of little-used pairs, the rounds that remove
// whole colours, and the usage statistics.

#include <gtest/gtest.h>

#include "engine/ColourLimiting.h"

namespace tessellora {
namespace {

ColourTable Table(int colours, int shapes) {
  ColourTable t;
  t.Allocate(colours, shapes);
  for (int b = 0; b < shapes; ++b)
    for (int c = 0; c < colours; ++c) t.BrickAvailable(b, c) = 1;
  return t;
}

TEST(ColoursPerRound, TheRoundFormula) {
  EXPECT_EQ(ColoursPerRound(20, 5, 9, 5), 2);   // Round(7 / 7) = 1, so two colours
  EXPECT_EQ(ColoursPerRound(20, 5, 1, 10), 9);  // Round(15 / 2) = 8 (half to even)
  EXPECT_EQ(ColoursPerRound(20, 5, 1, 1), 2);   // Round(15 / 11) = 1
  EXPECT_EQ(ColoursPerRound(20, 19, 9, 5), 1);  // never below one colour a round
}

TEST(LimitColours, RoundsRemoveTheLeastUsedUntilTheLimit) {
  ColourTable t = Table(6, 1);
  MosaicSettings settings;
  settings.SetLimit = true;
  settings.MaxColours = 2;
  settings.IterationSpeed = 5;
  int fits = 0;
  int matches = 0;
  std::vector<int> shown;
  bool iterating = false;
  bool iteratingSeen = false;
  LimitSteps steps;
  // Every active colour c uses 10 x (c + 1) pieces.
  steps.CountAndFit = [&] {
    ++fits;
    iteratingSeen = iteratingSeen || iterating;
    for (int c = 0; c < 6; ++c) t.BrickUsed(0, c) = t.Active[static_cast<size_t>(c)] ? 10 * (c + 1) : 0;
  };
  steps.Rematch = [&] { ++matches; };
  steps.ShowUsed = [&](int used) { shown.push_back(used); };
  LimitColours(t, settings, iterating, steps);
  // Totals 10..60: the first round takes Round(4 / 7) + 1 = 2 colours, then
  // one a round (Round(2 / 7), Round(1 / 7)).
  EXPECT_EQ(t.Active, (std::vector<uint8_t>{0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(fits, 4);
  EXPECT_EQ(matches, 4);
  EXPECT_EQ(shown, (std::vector<int>{6, 6, 4, 3}));
  EXPECT_TRUE(iteratingSeen);
  EXPECT_FALSE(iterating);
  EXPECT_EQ(t.BrickExcluded(0, 0), 1);
  EXPECT_EQ(t.BrickExcluded(0, 4), 0);
}

TEST(LimitColours, MinimumAmountExcludesLittleUsedPairsAndTheirColours) {
  ColourTable t = Table(3, 2);
  MosaicSettings settings;
  settings.UseLimit = 3;
  bool iterating = false;
  LimitSteps steps;
  steps.CountAndFit = [&] {
    t.BrickUsed(0, 0) = 3;  // at the minimum: excluded
    t.BrickUsed(1, 0) = 1;
    t.BrickUsed(0, 1) = 4;  // kept
    t.BrickUsed(1, 1) = 0;  // unused: excluded too
    t.BrickUsed(0, 2) = 9;
  };
  LimitColours(t, settings, iterating, steps);
  EXPECT_EQ(t.BrickExcluded(0, 0), 1);
  EXPECT_EQ(t.BrickExcluded(1, 0), 1);
  EXPECT_EQ(t.BrickExcluded(0, 1), 0);
  EXPECT_EQ(t.BrickExcluded(1, 1), 1);
  EXPECT_EQ(t.Active, (std::vector<uint8_t>{0, 1, 1}));  // colour 0 lost all its pairs
}

TEST(LimitColours, NothingWithoutLimitOrMinimum) {
  ColourTable t = Table(3, 1);
  MosaicSettings settings;
  settings.Iterate = true;
  bool iterating = false;
  int calls = 0;
  LimitSteps steps;
  steps.CountAndFit = [&] { ++calls; };
  steps.Rematch = [&] { ++calls; };
  LimitColours(t, settings, iterating, steps);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(t.ActiveCount(), 3);
}

TEST(UsageStatistics, TheResultDecidesTheActiveColours) {
  ColourTable t = Table(3, 2);
  t.BrickUsed(1, 2) = 5;
  EXPECT_EQ(UsageStatistics(t), 1);
  EXPECT_EQ(t.Active, (std::vector<uint8_t>{0, 0, 1}));
  EXPECT_EQ(t.ColourUsed, (std::vector<int32_t>{0, 0, 1}));
  EXPECT_EQ(t.BrickShapeUsed, (std::vector<int32_t>{0, 1}));
}

}  // namespace
}  // namespace tessellora
