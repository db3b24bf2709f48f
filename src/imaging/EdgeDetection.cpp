// A Gaussian blur and the Shen-Castan edge detector. Both work on float
// planes; the detector follows the classic steps: the infinite symmetric
// exponential filter (ISEF) run recursively in both directions, the
// band-limited Laplacian as the sign of smoothed minus original, its zero
// crossings, the adaptive gradient across each crossing, and hysteresis
// thresholding.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/Colour.h"
#include "core/Numbers.h"
#include "imaging/Imaging.h"

namespace tessellora {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// A float plane of width x height, row by row.
struct Plane {
  int width = 0;
  int height = 0;
  std::vector<float> values;

  Plane(int w, int h) : width(w), height(h), values(static_cast<size_t>(w) * static_cast<size_t>(h), 0.0f) {}
  float& at(int x, int y) { return values[Index(x, y)]; }
  float at(int x, int y) const { return values[Index(x, y)]; }
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  }
};

std::vector<float> GaussianWeights(int radius) {
  const double sigma = std::max(radius, 1) / 2.0;
  std::vector<float> weights(static_cast<size_t>(2 * radius + 1));
  double sum = 0;
  for (int k = -radius; k <= radius; ++k) sum += std::exp(-(k * k) / (2 * sigma * sigma));
  for (int k = -radius; k <= radius; ++k) {
    weights[static_cast<size_t>(k + radius)] =
        static_cast<float>(std::exp(-(k * k) / (2 * sigma * sigma)) / sum);
  }
  return weights;
}

Plane GreyPlane(const Image& source) {
  Plane grey(source.width(), source.height());
  for (int y = 0; y < source.height(); ++y) {
    const uint32_t* row = source.row(y);
    for (int x = 0; x < source.width(); ++x) grey.at(x, y) = static_cast<float>(GreyValue(row[x]));
  }
  return grey;
}

// The ISEF along one direction of every line: a causal pass from the start
// and an anti-causal pass from the end, summed so that the impulse response
// is b^|k| x (1 - b) / (1 + b), which sums to 1.
void IsefLines(Plane& plane, bool vertical, double b) {
  const int lines = vertical ? plane.width : plane.height;
  const int length = vertical ? plane.height : plane.width;
  const double b1 = (1.0 - b) / (1.0 + b);
  const double b2 = b * b1;
  std::vector<double> causal(static_cast<size_t>(length));
  std::vector<double> anti(static_cast<size_t>(length));
  for (int line = 0; line < lines; ++line) {
    auto value = [&](int i) -> float& { return vertical ? plane.at(line, i) : plane.at(i, line); };
    causal[0] = b1 * value(0);
    for (int i = 1; i < length; ++i)
      causal[static_cast<size_t>(i)] = b1 * value(i) + b * causal[static_cast<size_t>(i - 1)];
    anti[static_cast<size_t>(length - 1)] = b2 * value(length - 1);
    for (int i = length - 2; i >= 0; --i) {
      anti[static_cast<size_t>(i)] = b2 * value(i) + b * anti[static_cast<size_t>(i + 1)];
    }
    for (int i = 0; i < length - 1; ++i) {
      value(i) = static_cast<float>(causal[static_cast<size_t>(i)] + anti[static_cast<size_t>(i + 1)]);
    }
    value(length - 1) = static_cast<float>(causal[static_cast<size_t>(length - 1)]);
  }
}

// A zero crossing of the band-limited Laplacian (on = smoothed above the
// original) towards a neighbour that is off, where the smoothed picture rises
// towards that neighbour: the pixel lies on the dark side of an edge.
bool IsCandidate(const std::vector<uint8_t>& on, const Plane& smoothed, int x, int y) {
  const int w = smoothed.width;
  auto onAt = [&](int px, int py) {
    return on[static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)] != 0;
  };
  if (!onAt(x, y)) return false;
  const float down = smoothed.at(x, y + 1) - smoothed.at(x, y - 1);
  const float right = smoothed.at(x + 1, y) - smoothed.at(x - 1, y);
  if (!onAt(x, y + 1) && down > 0) return true;
  if (!onAt(x + 1, y) && right > 0) return true;
  if (!onAt(x, y - 1) && down < 0) return true;
  if (!onAt(x - 1, y) && right < 0) return true;
  return false;
}

// The mean of the smoothed picture over the window's off pixels minus the
// mean over its on pixels: the step across the crossing.
float AdaptiveGradient(const std::vector<uint8_t>& on, const Plane& smoothed, int x, int y, int half) {
  double sumOn = 0, sumOff = 0;
  int countOn = 0, countOff = 0;
  for (int py = std::max(y - half, 0); py <= std::min(y + half, smoothed.height - 1); ++py) {
    for (int px = std::max(x - half, 0); px <= std::min(x + half, smoothed.width - 1); ++px) {
      const float v = smoothed.at(px, py);
      if (on[smoothed.Index(px, py)]) {
        sumOn += v;
        ++countOn;
      } else {
        sumOff += v;
        ++countOff;
      }
    }
  }
  const double meanOn = countOn ? sumOn / countOn : 0.0;
  const double meanOff = countOff ? sumOff / countOff : 0.0;
  return static_cast<float>(meanOff - meanOn);
}

// The high threshold: the gradient value below which `ratio` of all pixels
// lie, from a 256-bin histogram over the gradient's range.
float HighThreshold(const Plane& gradient, double ratio) {
  const auto [lowest, highest] = std::minmax_element(gradient.values.begin(), gradient.values.end());
  const float vmin = *lowest;
  const float scale = 256.0f / (*highest - vmin + 1.0f);
  std::array<int64_t, 256> histogram{};
  for (float v : gradient.values)
    ++histogram[static_cast<size_t>(std::clamp(static_cast<int>((v - vmin) * scale), 0, 255))];
  const auto wanted = static_cast<int64_t>(ratio * static_cast<double>(gradient.values.size()));
  int64_t count = 0;
  int bin = 0;
  for (; bin < 256; ++bin) {
    count += histogram[static_cast<size_t>(bin)];
    if (count >= wanted) break;
  }
  return static_cast<float>(bin + 1) / scale + vmin;
}

}  // namespace

Image GaussianBlur(const Image& source, int radius) {
  if (source.empty() || radius <= 0) return DropAlpha(source);
  const std::vector<float> weights = GaussianWeights(radius);
  const int w = source.width();
  const int h = source.height();
  std::vector<float> across(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = source.row(y);
    for (int x = 0; x < w; ++x) {
      float sum[3] = {0, 0, 0};
      for (int k = -radius; k <= radius; ++k) {
        const uint32_t p = row[std::clamp(x + k, 0, w - 1)];
        const float weight = weights[static_cast<size_t>(k + radius)];
        sum[0] += weight * static_cast<float>(RedOf(p));
        sum[1] += weight * static_cast<float>(GreenOf(p));
        sum[2] += weight * static_cast<float>(BlueOf(p));
      }
      float* out =
          across.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
      std::copy(sum, sum + 3, out);
    }
  }
  Image result(w, h);
  for (int y = 0; y < h; ++y) {
    uint32_t* out = result.row(y);
    for (int x = 0; x < w; ++x) {
      float sum[3] = {0, 0, 0};
      for (int k = -radius; k <= radius; ++k) {
        const int py = std::clamp(y + k, 0, h - 1);
        const float* p =
            across.data() + (static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
        const float weight = weights[static_cast<size_t>(k + radius)];
        for (int c = 0; c < 3; ++c) sum[c] += weight * p[c];
      }
      auto channel = [](float v) { return std::clamp(Round(v), 0, 255); };
      out[x] = DisplayValue(channel(sum[0]), channel(sum[1]), channel(sum[2]));
    }
  }
  return result;
}

Image ShenCastanEdges(const Image& source, const ShenCastanParameters& parameters) {
  const int w = source.width();
  const int h = source.height();
  Image edges(w, h, kWhite);
  if (w < 3 || h < 3) return edges;

  const Plane original = GreyPlane(source);
  Plane smoothed = original;
  const double b = std::clamp(parameters.smoothing, 0.01, 0.99);
  IsefLines(smoothed, true, b);
  IsefLines(smoothed, false, b);

  std::vector<uint8_t> on(original.values.size());
  for (size_t i = 0; i < on.size(); ++i) on[i] = smoothed.values[i] - original.values[i] > 0.0f ? 1 : 0;

  const int half = std::max(parameters.window, 1) / 2;
  Plane gradient(w, h);
  std::vector<uint8_t> candidate(on.size(), 0);
  for (int y = 1; y < h - 1; ++y) {
    for (int x = 1; x < w - 1; ++x) {
      if (!IsCandidate(on, smoothed, x, y)) continue;
      const float g = AdaptiveGradient(on, smoothed, x, y, half);
      if (g <= 0) continue;
      gradient.at(x, y) = g;
      candidate[gradient.Index(x, y)] = 1;
    }
  }

  // Hysteresis: strong crossings start edges, which follow 8-connected
  // crossings above the low threshold.
  const float high = std::max(HighThreshold(gradient, parameters.thresholdRatio), 0.0f);
  const float low = high / 2;
  std::vector<uint8_t> marked(on.size(), 0);
  std::vector<std::pair<int, int>> stack;
  for (int y = 1; y < h - 1; ++y) {
    for (int x = 1; x < w - 1; ++x) {
      const size_t i = gradient.Index(x, y);
      if (marked[i] || !candidate[i] || gradient.values[i] <= high) continue;
      marked[i] = 1;
      stack.push_back({x, y});
      while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        stack.pop_back();
        edges.at(cx, cy) = kBlack;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = cx + dx;
            const int ny = cy + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const size_t n = gradient.Index(nx, ny);
            if (marked[n] || !candidate[n] || gradient.values[n] <= low) continue;
            marked[n] = 1;
            stack.push_back({nx, ny});
          }
        }
      }
    }
  }
  return edges;
}

}  // namespace tessellora
