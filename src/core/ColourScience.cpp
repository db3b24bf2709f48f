#include "core/ColourScience.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Text.h"

namespace tessellora {
namespace {

// D65 reference white, scaled to Y = 1; these are the row sums of the sRGB
// matrix below, so sRGB white lands exactly on L = 100, a = b = 0.
constexpr double kWhiteX = 0.95047;
constexpr double kWhiteY = 1.0;
constexpr double kWhiteZ = 1.08883;
constexpr double kLabEpsilon = 216.0 / 24389.0;
constexpr double kLabKappa = 24389.0 / 27.0;

// 8-bit sRGB channel to linear light, 0..1.
double LinearChannel(int channel) {
  const double c = std::clamp(channel, 0, 255) / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double LabCurve(double t) {
  return t > kLabEpsilon ? std::cbrt(t) : (kLabKappa * t + 16.0) / 116.0;
}

double Radians(double degrees) {
  return degrees * (std::numbers::pi / 180.0);
}

double Degrees(double radians) {
  return radians * (180.0 / std::numbers::pi);
}

double Power7(double v) {
  const double v2 = v * v;
  return v2 * v2 * v2 * v;
}

// sqrt(C^7 / (C^7 + 25^7)): how far a chroma is from neutral, 0..1.
double ChromaWeight(double chroma) {
  const double c7 = Power7(chroma);
  return std::sqrt(c7 / (c7 + 6103515625.0));  // 25^7
}

// Hue angle in degrees, 0 <= h < 360; 0 for a neutral colour.
double HueAngle(double a, double b) {
  if (a == 0.0 && b == 0.0) return 0.0;
  const double h = Degrees(std::atan2(b, a));
  return h < 0.0 ? h + 360.0 : h;
}

}  // namespace

Lab LabOf(const Rgb& rgb) {
  const double r = LinearChannel(rgb.red);
  const double g = LinearChannel(rgb.green);
  const double b = LinearChannel(rgb.blue);
  const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
  const double fx = LabCurve(x / kWhiteX);
  const double fy = LabCurve(y / kWhiteY);
  const double fz = LabCurve(z / kWhiteZ);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double DeltaE76(const Lab& x, const Lab& y) {
  return std::hypot(x.L - y.L, x.a - y.a, x.b - y.b);
}

double DeltaE94(const Lab& x, const Lab& y) {
  const double dL = x.L - y.L;
  const double da = x.a - y.a;
  const double db = x.b - y.b;
  const double chromaX = std::hypot(x.a, x.b);
  const double dC = chromaX - std::hypot(y.a, y.b);
  // ΔH² = Δa² + Δb² - ΔC², which rounding can push just below zero.
  const double dH2 = std::max(0.0, da * da + db * db - dC * dC);
  const double sC = 1.0 + 0.045 * chromaX;
  const double sH = 1.0 + 0.015 * chromaX;
  return std::sqrt(dL * dL + (dC / sC) * (dC / sC) + dH2 / (sH * sH));
}

double DeltaE2000(const Lab& x, const Lab& y) {
  // a is stretched for near-neutral colours so that their hues spread out.
  const double meanChroma = (std::hypot(x.a, x.b) + std::hypot(y.a, y.b)) / 2.0;
  const double aScale = 1.0 + 0.5 * (1.0 - ChromaWeight(meanChroma));
  const double ax = aScale * x.a;
  const double ay = aScale * y.a;
  const double cx = std::hypot(ax, x.b);
  const double cy = std::hypot(ay, y.b);
  const double hx = HueAngle(ax, x.b);
  const double hy = HueAngle(ay, y.b);
  const bool neutral = cx * cy == 0.0;  // a hue is undefined

  // Hue difference and mean hue go the short way round the circle.
  double dh = 0.0;
  double meanHue = hx + hy;
  if (!neutral) {
    dh = hy - hx;
    if (dh > 180.0) {
      dh -= 360.0;
    } else if (dh < -180.0) {
      dh += 360.0;
    }
    if (std::abs(hx - hy) <= 180.0) {
      meanHue = (hx + hy) / 2.0;
    } else if (hx + hy < 360.0) {
      meanHue = (hx + hy + 360.0) / 2.0;
    } else {
      meanHue = (hx + hy - 360.0) / 2.0;
    }
  }
  const double dL = y.L - x.L;
  const double dC = cy - cx;
  const double dH = 2.0 * std::sqrt(cx * cy) * std::sin(Radians(dh / 2.0));

  const double meanL = (x.L + y.L) / 2.0;
  const double meanC = (cx + cy) / 2.0;
  const double t = 1.0 - 0.17 * std::cos(Radians(meanHue - 30.0)) + 0.24 * std::cos(Radians(2.0 * meanHue)) +
                   0.32 * std::cos(Radians(3.0 * meanHue + 6.0)) -
                   0.20 * std::cos(Radians(4.0 * meanHue - 63.0));
  const double lightOffset = (meanL - 50.0) * (meanL - 50.0);
  const double sL = 1.0 + 0.015 * lightOffset / std::sqrt(20.0 + lightOffset);
  const double sC = 1.0 + 0.045 * meanC;
  const double sH = 1.0 + 0.015 * meanC * t;
  // The rotation term corrects the blue region, where chroma and hue differences interact.
  const double hueOffset = (meanHue - 275.0) / 25.0;
  const double rotation = 30.0 * std::exp(-hueOffset * hueOffset);
  const double rT = -std::sin(Radians(2.0 * rotation)) * 2.0 * ChromaWeight(meanC);

  const double termL = dL / sL;
  const double termC = dC / sC;
  const double termH = dH / sH;
  return std::sqrt(termL * termL + termC * termC + termH * termH + rT * termC * termH);
}

const char* ColourMetricName(ColourMetric metric) {
  switch (metric) {
    case ColourMetric::Rgb:
      return "rgb";
    case ColourMetric::Cie76:
      return "cie76";
    case ColourMetric::Cie94:
      return "cie94";
    case ColourMetric::Ciede2000:
      return "ciede2000";
  }
  return "rgb";
}

std::optional<ColourMetric> ColourMetricOfName(std::string_view name) {
  for (const ColourMetric metric :
       {ColourMetric::Rgb, ColourMetric::Cie76, ColourMetric::Cie94, ColourMetric::Ciede2000}) {
    if (EqualsNoCase(name, ColourMetricName(metric))) return metric;
  }
  return std::nullopt;
}

double PerceptualDistance(ColourMetric metric, const Lab& x, const Lab& y) {
  switch (metric) {
    case ColourMetric::Cie94:
      return DeltaE94(x, y);
    case ColourMetric::Ciede2000:
      return DeltaE2000(x, y);
    case ColourMetric::Rgb:
    case ColourMetric::Cie76:
      break;
  }
  return DeltaE76(x, y);
}

ErrorSummary SummariseErrors(std::vector<double> errors) {
  if (errors.empty()) return {};
  const size_t n = errors.size();
  double sum = 0.0;
  for (const double e : errors) sum += e;
  // ceil(0.95 n) in integers, so no rounding of 0.95 can move the rank.
  const size_t rank = (95 * n + 99) / 100;
  const auto at = errors.begin() + static_cast<std::ptrdiff_t>(rank - 1);
  std::nth_element(errors.begin(), at, errors.end());
  return {sum / static_cast<double>(n), *at};
}

}  // namespace tessellora
