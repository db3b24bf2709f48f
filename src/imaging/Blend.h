#pragma once
// The photo filter's layer blend modes: a layer of one colour laid over the
// picture with one of 46 modes and an opacity. Modes are stored as their
// index in kBlendModeNames (MosaicSettings::FilterEffect).

#include <array>
#include <cstdint>
#include <string_view>

#include "core/Image.h"
#include "core/MosaicSettings.h"

namespace tessellora {

inline constexpr int kBlendModeCount = 46;
static_assert(kBlendModeCount == kBlendModes, "the blend modes and the stored index range must agree");

// The names in list order. "Inverse Color " and the second "Stereo Color "
// end in a blank; the two "Stereo Color" entries are different modes.
extern const std::array<std::string_view, kBlendModeCount> kBlendModeNames;

// The index of a name: an exact match first, then one that ignores case and
// trailing blanks (the first in list order, so "Stereo Color" means 40);
// -1 when there is none.
int BlendModeIndex(std::string_view name);

// The colour of `layer` blended onto `base` (0xAARRGGBB) by the mode, before
// opacity; the alpha is base's. x, y: the pixel's position, which only the
// row-interleaving modes (Stereo Even, Stereo Odd) read. A mode out of range
// gives base.
uint32_t BlendPixel(int mode, uint32_t base, uint32_t layer, int x, int y);

// A plain fill of `colour` (0x..RRGGBB, alpha ignored) blended over every
// pixel with the mode, mixed by opacity 0..255 per channel:
// out = (blend * opacity + base * (255 - opacity)) / 255 rounded; alpha kept.
// False, with the picture left as it was, for a mode or an opacity out of
// range.
bool BlendFill(Image& picture, uint32_t colour, int mode, int opacity);

}  // namespace tessellora
