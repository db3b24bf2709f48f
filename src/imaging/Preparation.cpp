#include "imaging/Preparation.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "core/Colour.h"
#include "core/Numbers.h"
#include "core/Parallel.h"

namespace tessellora {

namespace {

using Curve = std::array<uint8_t, 256>;

uint8_t Clamped(int value) {
  return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// Rows shared out over the cores once the picture is large enough to pay
// for the threads.
template <typename RowTask>
void ForEachRow(Image& picture, RowTask&& task) {
  const int width = picture.width();
  ParallelFor(picture.height(), ThreadsFor(static_cast<int64_t>(width) * picture.height(), 1 << 18),
              [&](int y) { task(picture.row(y), width); });
}

void ApplyCurves(Image& picture, const Curve& red, const Curve& green, const Curve& blue) {
  ForEachRow(picture, [&](uint32_t* row, int width) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = row[x];
      row[x] = Argb(AlphaOf(p), red[static_cast<size_t>(RedOf(p))], green[static_cast<size_t>(GreenOf(p))],
                    blue[static_cast<size_t>(BlueOf(p))]);
    }
  });
}

Curve WeightCurve(int weight) {
  Curve curve{};
  const double factor = (weight * 3 + 100) / 100.0;
  for (int c = 0; c < 256; ++c) curve[static_cast<size_t>(c)] = Clamped(Round(c * factor));
  return curve;
}

}  // namespace

void ApplyColourWeights(Image& picture, int red, int green, int blue) {
  if (red == 0 && green == 0 && blue == 0) return;
  ApplyCurves(picture, WeightCurve(red), WeightCurve(green), WeightCurve(blue));
}

void AdjustContrast(Image& picture, int percent) {
  if (percent == 0) return;
  const double c = std::clamp(percent, -100, 100) * 2.55;
  const double factor = 259.0 * (c + 255.0) / (255.0 * (259.0 - c));
  Curve curve{};
  for (int v = 0; v < 256; ++v) curve[static_cast<size_t>(v)] = Clamped(Round(factor * (v - 128) + 128));
  ApplyCurves(picture, curve, curve, curve);
}

// n / d rounded to the nearest integer, halves to the even one (d > 0).
int DivideRounded(int n, int d) {
  int q = n / d;
  int r = n % d;
  if (r < 0) {
    --q;
    r += d;
  }
  if (2 * r > d || (2 * r == d && (q & 1) != 0)) ++q;
  return q;
}

void AdjustSaturation(Image& picture, int percent) {
  if (percent == 0) return;
  // In whole numbers, exactly: with the luma in thousandths and the factor
  // in hundredths, Y + (c - Y) x f is a fraction over 100000.
  const int factor = 100 + std::clamp(percent, -100, 100);
  ForEachRow(picture, [&](uint32_t* row, int width) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = row[x];
      const int r = RedOf(p);
      const int g = GreenOf(p);
      const int b = BlueOf(p);
      const int luma = 299 * r + 587 * g + 114 * b;
      auto moved = [&](int c) {
        return Clamped(DivideRounded(luma * 100 + (c * 1000 - luma) * factor, 100000));
      };
      row[x] = Argb(AlphaOf(p), moved(r), moved(g), moved(b));
    }
  });
}

void RemoveKeyColour(Image& picture, uint32_t key, double tolerance, int feather) {
  const int width = picture.width();
  const int height = picture.height();
  if (width == 0 || height == 0) return;
  // Within the tolerance when the largest channel difference is at most
  // this many steps.
  const int most = static_cast<int>(std::clamp(tolerance, 0.0, 1.0) * 255.0 + 1e-9);
  const int kr = RedOf(key);
  const int kg = GreenOf(key);
  const int kb = BlueOf(key);
  std::vector<uint8_t> keyed(static_cast<size_t>(width) * static_cast<size_t>(height));
  ParallelFor(height, ThreadsFor(static_cast<int64_t>(width) * height, 1 << 18), [&](int y) {
    uint32_t* row = picture.row(y);
    uint8_t* out = keyed.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x) {
      const uint32_t p = row[x];
      const int difference =
          std::max({std::abs(RedOf(p) - kr), std::abs(GreenOf(p) - kg), std::abs(BlueOf(p) - kb)});
      out[x] = difference <= most ? 1 : 0;
      if (out[x] != 0) row[x] = p & 0x00FFFFFFu;
    }
  });
  feather = std::clamp(feather, 0, 5);
  if (feather == 0) return;

  // Distance of every pixel to the nearest keyed one in king moves, capped
  // at feather + 1: first along the row, then the nearest over the rows
  // above and below, each row counting with its own distance along.
  const int cap = feather + 1;
  std::vector<uint8_t> along(keyed.size());
  ParallelFor(height, ThreadsFor(static_cast<int64_t>(width) * height, 1 << 18), [&](int y) {
    const uint8_t* in = keyed.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    uint8_t* out = along.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    int distance = cap;
    for (int x = 0; x < width; ++x) {
      distance = in[x] != 0 ? 0 : std::min(distance + 1, cap);
      out[x] = static_cast<uint8_t>(distance);
    }
    distance = cap;
    for (int x = width - 1; x >= 0; --x) {
      distance = in[x] != 0 ? 0 : std::min(distance + 1, cap);
      out[x] = static_cast<uint8_t>(std::min<int>(out[x], distance));
    }
  });
  ParallelFor(height, ThreadsFor(static_cast<int64_t>(width) * height, 1 << 18), [&](int y) {
    uint32_t* row = picture.row(y);
    const int top = std::max(0, y - feather);
    const int bottom = std::min(height - 1, y + feather);
    for (int x = 0; x < width; ++x) {
      int distance = cap;
      for (int v = top; v <= bottom && distance > 1; ++v)
        distance = std::min(
            distance, std::max(std::abs(v - y), static_cast<int>(along[static_cast<size_t>(v) * width + x])));
      if (distance == 0 || distance >= cap) continue;
      const int alpha = AlphaOf(row[x]) * distance / cap;
      row[x] = (row[x] & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24);
    }
  });
}

}  // namespace tessellora
