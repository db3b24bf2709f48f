#pragma once
// Perceptual colour: 8-bit sRGB to CIELAB (D65 white) and the CIE colour
// differences between two Lab colours, for matching colours by how different
// they look rather than by how far apart their channel values are.

#include <optional>
#include <string_view>
#include <vector>

#include "core/Colour.h"

namespace tessellora {

struct Lab {
  double L = 0;
  double a = 0;
  double b = 0;
};

// CIELAB of an 8-bit sRGB colour under the D65 white: sRGB companding undone,
// the sRGB matrix to XYZ, then Lab. Channels outside 0..255 are clamped.
// Computed directly (no tables); cheap enough to call once per distinct colour.
Lab LabOf(const Rgb& rgb);

// ΔE*ab (1976): the Euclidean distance in Lab.
double DeltaE76(const Lab& x, const Lab& y);
// ΔE*94 with the graphic-arts weights (kL = 1, K1 = 0.045, K2 = 0.015). The
// chroma and hue weights come from x, the reference, so it is not symmetric.
double DeltaE94(const Lab& x, const Lab& y);
// ΔE00 (CIEDE2000) with kL = kC = kH = 1, including the rules for the hue
// difference and the mean hue where the hue angles lie more than 180° apart
// or a chroma is zero. Symmetric.
double DeltaE2000(const Lab& x, const Lab& y);

// How colours are compared when matching: the RGB distance (the default) or a
// perceptual difference in Lab.
enum class ColourMetric { Rgb, Cie76, Cie94, Ciede2000 };

// "rgb", "cie76", "cie94", "ciede2000".
const char* ColourMetricName(ColourMetric metric);
// The metric of one of those names in any case; nullopt for anything else.
std::optional<ColourMetric> ColourMetricOfName(std::string_view name);

// The difference of x and y by a perceptual metric (x the reference). Rgb is
// not a Lab metric: callers match it by ColourDistance; here it gives ΔE76.
double PerceptualDistance(ColourMetric metric, const Lab& x, const Lab& y);

// The mean and the 95th percentile of a list of errors. The percentile is by
// nearest rank: the value at 1-based position ceil(0.95 n) of the sorted list.
// Both are 0 for an empty list.
struct ErrorSummary {
  double mean = 0;
  double p95 = 0;
};
ErrorSummary SummariseErrors(std::vector<double> errors);

}  // namespace tessellora
