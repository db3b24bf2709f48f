#pragma once
// Colour matching: every pixel to its nearest active table colour with a
// Manhattan distance in RGB plus an optional hue term, or with a perceptual
// distance in CIELAB, ties decided by the candidate Shell sort.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Colour.h"
#include "core/ColourScience.h"
#include "core/Image.h"
#include "core/Progress.h"
#include "tables/ColourTable.h"
#include "tables/LayoutGrid.h"

namespace tessellora {

// Distance given to colours that may not be chosen.
inline constexpr int32_t kExcludedDistance = 100000;
// Perceptual distances take part in the candidate sort as whole numbers of
// 1/10000 of a unit, so that colours within 0.00005 of each other tie;
// colours that may not be chosen are beyond any of them.
inline constexpr double kPerceptualScale = 10000.0;
inline constexpr int32_t kExcludedPerceptual = 1 << 30;

// Circular distance of two hue steps on the 255-step circle, 0..128.
// Defined here so that the matching loops inline it, whether they hold the
// steps in int or in 16-bit lanes.
template <typename Step>
constexpr Step HueStepDistance(Step a, Step b) {
  const Step low = std::min(a, b);
  const Step high = std::max(a, b);
  return std::min(static_cast<Step>(high - low), static_cast<Step>(low - high + 255));
}
// The hue term of matching: HueStepDistance of the two hue steps.
int32_t HueDistance(const Rgb& pixel, const Rgb& colour);

// The active colour nearest in squared RGB distance (lowest index on a tie);
// colour 1 when no colour is active. Returns the colour's index.
int NearestColourEuclid(const ColourTable& table, const std::vector<uint8_t>& active, const Rgb& pixel);

// Everything a matching pass needs of the table, prepared once.
class ColourMatcher {
 public:
  // `active` marks the colours that may be chosen (the table's Active marks
  // or any other set); inactive colours take part at kExcludedDistance.
  // A perceptual metric measures in CIELAB with the pixel as the reference
  // (CIE94 is not symmetric); the hue term belongs to the RGB distance only.
  ColourMatcher(const ColourTable& table, const std::vector<uint8_t>& active, bool useHue,
                ColourMetric metric = ColourMetric::Rgb);

  // The index of the colour the candidate sort puts first for this pixel.
  int Best(const Rgb& pixel) const;
  // The same, and whether that colour was the only active one at the least
  // distance. Such a colour stays the best while it is active, whichever
  // other colours are switched off: distances do not depend on the marks.
  int Best(const Rgb& pixel, bool& alone) const;
  // The first three candidates in sort order (fewer when the table has
  // fewer colours; missing ones are -1).
  std::array<int, 3> BestThree(const Rgb& pixel) const;

  int ColourCount() const { return count_; }
  ColourMetric Metric() const { return metric_; }
  bool IsActive(int c) const { return excluded_[static_cast<size_t>(c)] == 0; }
  // Display value (0xFFRRGGBB) of a colour.
  uint32_t Value(int c) const { return values_[static_cast<size_t>(c)]; }

 private:
  void Distances(const Rgb& pixel, int32_t* out) const;
  // The perceptual distance of the pixel to colour c in whole 1/10000 units.
  int32_t PerceptualDistance(const Lab& pixel, int c) const;
  // Best() with a perceptual metric.
  int BestPerceptual(const Rgb& pixel, bool& alone) const;
  // The candidate sort over every colour: entries 1..n hold colour index + 1
  // of the candidates, nearest first. Per thread, reused from pixel to pixel.
  const std::vector<int32_t>& CandidateOrder(const Rgb& pixel) const;

  int count_ = 0;
  bool useHue_ = false;
  ColourMetric metric_ = ColourMetric::Rgb;
  std::vector<Lab> lab_;  // every colour in CIELAB, for the perceptual metrics
  // The active colours' L*, a*, b* and chroma side by side, for the floors.
  std::vector<double> activeL_, activeA_, activeB_, activeChroma_;
  std::vector<int16_t> red_, green_, blue_, hue_;
  // The active colours alone, padded to a multiple of 16 with colours too
  // far away to ever be nearest; their table indices in activeIndex_.
  std::vector<int16_t> activeRed_, activeGreen_, activeBlue_, activeHue_;
  std::vector<int> activeIndex_;
  std::vector<uint32_t> values_;
  std::vector<int32_t> excluded_;  // 0 for active colours, kExcludedDistance otherwise
};

struct MatchOutput {
  Image matched;                // exact table colours, opaque
  MosaicGrid grid;              // colour index per stud
  std::array<Image, 3> ranked;  // best, second and third colour (when asked for)
  bool completed = false;       // every row was matched (no cancel)
};

// The matching pass over a picture of one pixel per stud. Rows run on all
// cores; the cancel flag is polled before each row and the progress moves
// once per row. Each distinct pixel colour is matched once. With `alone`
// (and without ranks) it also notes per stud whether its colour was alone
// at the least distance (see ColourMatcher::Best).
// The picture is taken by value: a caller that needs it no more moves it in,
// and the matched picture takes its place. `rowDone`, when set, is told each
// row of the matched picture as soon as it is final, on the thread that
// matched it (rows come in any order).
MatchOutput MatchPicture(Image picture, const ColourMatcher& matcher, bool wantRanked, Progress& progress,
                         std::vector<uint8_t>* alone = nullptr,
                         const std::function<void(int y, const uint32_t* row)>& rowDone = {});

// Matches `out` (a MatchPicture of the same picture without ranks, with its
// `alone` marks) again after colours were switched off: `matcher` has the
// new active marks, all of which were active before. A stud keeps its
// colour when that is still active and was alone at the least distance;
// the others are matched anew. The result, marks included, equals a new
// MatchPicture with `matcher`. Returns false after a cancel (rows not
// reached keep their old colours).
bool RematchAfterSwitchingOff(const Image& picture, const ColourMatcher& matcher, MatchOutput& out,
                              std::vector<uint8_t>& alone, Progress& progress);

}  // namespace tessellora
