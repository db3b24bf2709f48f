#pragma once
// The source picture prepared for matching: colour weights, contrast and
// saturation (the adjusted picture), the photo filter's colour layer blended
// over it, and the chroma key's transparency mask; and two pictures made for
// looking at colours: the test patch of a table's colours and the picture's
// colour chart.

#include <cstdint>
#include <optional>

#include "core/Image.h"
#include "core/MosaicSettings.h"
#include "core/Result.h"
#include "tables/ColourTable.h"

namespace tessellora {

// Whether the settings change the picture at all (weights, contrast,
// saturation or the photo filter).
bool ChangesPicture(const MosaicSettings& settings);

// The base picture with the colour weights, contrast and saturation (the
// latter applied doubled) of the settings.
Image AdjustedPicture(Image base, const MosaicSettings& settings);

// The adjusted picture with the photo filter merged in when it is on: a
// plain layer of FilterColor blended over it with FilterEffect at opacity
// Round(FilterTransparency x 2.55).
Image FilteredPicture(Image adjusted, const MosaicSettings& settings);

// What matching resamples: the base adjusted and filtered by the settings.
Image PreparedPicture(const Image& base, const MosaicSettings& settings);

// The adjusted picture with the key colour (KeyColour) removed by
// KeyTolerance / 100 and KeyFeather: the transparency mask of a keyed
// picture. Nothing when no key colour is picked.
std::optional<Image> KeyedPicture(Image adjusted, const MosaicSettings& settings);

// The prepared picture with the key's transparency: PreparedPicture, whose
// alpha becomes that of KeyedPicture when a key colour is picked.
Image PreparedWithKey(const Image& base, const MosaicSettings& settings);

// The picture position a click on a view shows: (mouse - offset) x 100 /
// zoom, rounded. A key colour is taken only from a position whose
// coordinates are both at least 1 and inside the picture.
struct PickPoint {
  int x = 0;
  int y = 0;
};
PickPoint PickedPosition(int mouseX, int mouseY, int offsetX, int offsetY, double zoomPercent);
bool CanPickKey(const PickPoint& point, int width, int height);

// The background the transparency preview shows at slider position 0..100:
// hue Round(position x 3.6) degrees, saturation 99 and value 50 on 0..99
// scales, as an opaque display value.
uint32_t PreviewBackground(int position);

// The colour test patch: 8 x 8 blocks of the table's colours in table order,
// left to right and top to bottom, on white, in e columns and d rows with
// a = Round(sqrt(n + 1)), d = n div a, e = a (plus 1 when a x d < n), n the
// table's colours. Refused for a table without colours.
Result<Image> ColourTestPatch(const ColourTable& table);

// The picture's colour chart, `size` pixels square: a light grey field with
// a border and a 4 x 4 grid, and for every pixel of the picture scaled to
// width x height a 2 x 2 dot in its colour placed by its luma Y and chroma
// Cb, Cr: x = size x (Cb x 2 x Y x 1.2 + 0.75), y = size - size x (Y x 2 x
// Cr x 1.2 + 0.5), rounded.
Image PictureColourChart(const Image& picture, int width, int height, int size = 124);

}  // namespace tessellora
