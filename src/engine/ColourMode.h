#pragma once
// The colour modes applied to the resampled picture before matching.

#include <string>
#include <vector>

#include "core/Image.h"
#include "core/Progress.h"
#include "tables/ColourTable.h"

namespace tessellora {

enum ColourModeIndex {
  kOriginalColours = 0,
  kDespeckleColours = 1,
  kColourDithered = 2,
  kGrayscale = 3,
  kBlackWhiteAuto = 4,
  kBlackWhiteMax = 5,
  kBlackWhiteDithered = 6,
  kFloydSteinbergBW = 7,
};

// Error diffusion towards the nearest active table colours (squared RGB
// distance). The outermost rows and columns are not quantised; they only
// receive the error of their neighbours. Progress counts rows.
Image DitherToTable(const Image& picture, const ColourTable& table, const std::vector<uint8_t>& active,
                    Progress& progress);

// Applies the colour mode to the working picture. Mode 0 leaves it as it
// is; the others return an opaque picture. Returns true when the picture was
// prepared by a mode other than 0.
bool ApplyColourMode(Image& picture, int mode, double ditherMix, const ColourTable& table,
                     const std::vector<uint8_t>& active, Progress& progress);

}  // namespace tessellora
