#include "core/ColourScience.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "core/Colour.h"

namespace tessellora {
namespace {

struct LabCase {
  Rgb rgb;
  Lab expected;
  double tolerance;
};

// Reference values worked out independently from the sRGB companding, the
// sRGB matrix and the D65 white. (10,10,10) lies on the linear part of both
// the companding and the Lab curve; out-of-range channels clamp.
TEST(ColourScienceLab, ConvertsSrgbToLab) {
  const LabCase cases[] = {
      {{255, 255, 255}, {100.0, 0.0, 0.0}, 1e-3},       {{0, 0, 0}, {0.0, 0.0, 0.0}, 1e-9},
      {{255, 0, 0}, {53.2408, 80.0925, 67.2032}, 1e-2}, {{0, 0, 255}, {32.2970, 79.1875, -107.8602}, 1e-2},
      {{128, 128, 128}, {53.5850, 0.0, 0.0}, 1e-3},     {{10, 10, 10}, {2.7417, 0.0, 0.0}, 1e-3},
      {{5, 0, 0}, {0.2915, 1.3075, 0.4607}, 1e-3},      {{300, -5, 0}, {53.2408, 80.0925, 67.2032}, 1e-2},
  };
  for (const auto& [rgb, expected, tolerance] : cases) {
    const Lab lab = LabOf(rgb);
    const std::string label = HexRgb(rgb);
    EXPECT_NEAR(lab.L, expected.L, tolerance) << label;
    EXPECT_NEAR(lab.a, expected.a, tolerance) << label;
    EXPECT_NEAR(lab.b, expected.b, tolerance) << label;
  }
}

struct DeltaE2000Case {
  Lab first;
  Lab second;
  double expected;
};

// The test data published with the CIEDE2000 implementation notes by Sharma,
// Wu and Dalal. Pairs 7 to 16 probe a zero chroma and the hue rules around
// 180 degrees apart; 17 to 24 large and small differences; 25 to 34 real samples.
const DeltaE2000Case kDeltaE2000Cases[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

TEST(ColourScienceDeltaE2000, MatchesThePublishedPairsBothWays) {
  int pair = 0;
  for (const auto& [first, second, expected] : kDeltaE2000Cases) {
    ++pair;
    EXPECT_NEAR(DeltaE2000(first, second), expected, 5e-5) << "pair " << pair;
    EXPECT_NEAR(DeltaE2000(second, first), DeltaE2000(first, second), 1e-9) << "pair " << pair;
  }
}

// Hand cases. ΔE76 of (50, 10, -10) and (53, 14, 2): the differences 3, 4, 12 give 13.
// ΔE94 = sqrt(ΔL² + (ΔC / (1 + 0.045 C1))² + ΔH² / (1 + 0.015 C1)²), ΔH² = Δa² + Δb² - ΔC²,
// C1 the chroma of the reference. (50, 30, 40) to (55, 0, 20): ΔL = -5, C1 = 50, C2 = 20,
// ΔH² = 400, so sqrt(25 + (30 / 3.25)² + 400 / 1.75²) = 15.518355; with (55, 0, 20) as the
// reference C1 = 20: sqrt(25 + (30 / 1.9)² + 400 / 1.3²) = 22.605174.
TEST(ColourScienceDeltaE, HandCases) {
  EXPECT_NEAR(DeltaE76({50, 10, -10}, {53, 14, 2}), 13.0, 1e-12);
  EXPECT_NEAR(DeltaE76({53, 14, 2}, {50, 10, -10}), 13.0, 1e-12);
  const Lab reference{50, 30, 40};
  const Lab sample{55, 0, 20};
  EXPECT_NEAR(DeltaE94(reference, sample), 15.518355, 1e-6);
  EXPECT_NEAR(DeltaE94(sample, reference), 22.605174, 1e-6);
  for (const Lab& lab : {reference, sample, Lab{}}) {
    EXPECT_EQ(DeltaE76(lab, lab), 0.0);
    EXPECT_EQ(DeltaE94(lab, lab), 0.0);
    EXPECT_EQ(DeltaE2000(lab, lab), 0.0);
  }
}

TEST(ColourScienceMetric, NamesRoundTripAndPickTheirDistance) {
  const Lab reference{50, 30, 40};
  const Lab sample{55, 0, 20};
  const std::pair<ColourMetric, double> metrics[] = {
      {ColourMetric::Rgb, DeltaE76(reference, sample)},
      {ColourMetric::Cie76, DeltaE76(reference, sample)},
      {ColourMetric::Cie94, DeltaE94(reference, sample)},
      {ColourMetric::Ciede2000, DeltaE2000(reference, sample)},
  };
  for (const auto& [metric, distance] : metrics) {
    const std::string name = ColourMetricName(metric);
    EXPECT_EQ(ColourMetricOfName(name), metric) << name;
    EXPECT_EQ(PerceptualDistance(metric, reference, sample), distance) << name;
  }
  EXPECT_EQ(std::string(ColourMetricName(ColourMetric::Ciede2000)), "ciede2000");
  EXPECT_EQ(ColourMetricOfName("CIEDE2000"), ColourMetric::Ciede2000);
  EXPECT_EQ(ColourMetricOfName("Rgb"), ColourMetric::Rgb);
  for (const char* unknown : {"", "lab", "cie2000", " rgb", "cie76 ", "de2000"}) {
    EXPECT_EQ(ColourMetricOfName(unknown), std::nullopt) << '"' << unknown << '"';
  }
}

std::vector<double> OneTo(int n) {
  std::vector<double> values(static_cast<size_t>(n));
  std::iota(values.begin(), values.end(), 1.0);
  return values;
}

struct SummaryCase {
  std::vector<double> errors;
  double mean;
  double p95;
};

TEST(ColourScienceSummary, MeanAndNearestRankPercentile) {
  const SummaryCase cases[] = {
      {{}, 0.0, 0.0},           {{7.5}, 7.5, 7.5},       {{1, 2, 3, 4}, 2.5, 4.0},
      {{5, 1, 3}, 3.0, 5.0},    {OneTo(20), 10.5, 19.0},  // ceil(19.0) stays 19
      {OneTo(21), 11.0, 20.0},                            // ceil(19.95)
      {OneTo(100), 50.5, 95.0},
  };
  for (const auto& [errors, mean, p95] : cases) {
    const ErrorSummary summary = SummariseErrors(errors);
    EXPECT_DOUBLE_EQ(summary.mean, mean) << errors.size() << " errors";
    EXPECT_EQ(summary.p95, p95) << errors.size() << " errors";
  }
}

}  // namespace
}  // namespace tessellora
