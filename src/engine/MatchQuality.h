#pragma once
// How close a mosaic looks to its picture: the CIEDE2000 difference of every
// stud's colour to the picture resampled to one pixel per stud, summed up as
// the mean and the 95th percentile, and per table colour the studs it took
// and their mean difference.

#include <vector>

#include "core/Image.h"
#include "tables/ColourTable.h"

namespace tessellora {

struct ColourQuality {
  int colour = 0;             // table index
  int studs = 0;              // studs in this colour
  double meanDeltaE2000 = 0;  // their mean difference to the picture
};

struct MatchQuality {
  int width = 0;  // studs across and down; 0 x 0 when not measured
  int height = 0;
  double meanDeltaE2000 = 0;
  double p95DeltaE2000 = 0;
  std::vector<ColourQuality> perColour;  // the colours used, in table order
  std::vector<float> errors;             // per stud, row by row (the heat map)

  bool empty() const { return width == 0 || height == 0; }
  float ErrorAt(int x, int y) const {
    return errors[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// Measures `matched` (one pixel per stud in table colours) against
// `reference` (the picture resampled to the same size). Each distinct pair of
// colours is measured once. A stud whose colour is no table colour counts in
// the means but in no colour's row. Empty when the sizes differ.
MatchQuality MeasureMatchQuality(const Image& reference, const Image& matched, const ColourTable& table);

}  // namespace tessellora
