#include "render/Drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/Colour.h"
#include "core/Numbers.h"

namespace tessellora::render {

namespace {

// Paints x in [x0, x1) of row y, clipped to the picture.
void FillRow(Image& picture, int y, int x0, int x1, uint32_t colour) {
  if (y < 0 || y >= picture.height()) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, picture.width());
  if (x0 >= x1) return;
  uint32_t* row = picture.row(y);
  std::fill(row + x0, row + x1, colour);
}

}  // namespace

void FillRect(Image& picture, int left, int top, int right, int bottom, uint32_t colour) {
  left = std::max(left, 0);
  right = std::min(right, picture.width());
  top = std::max(top, 0);
  bottom = std::min(bottom, picture.height());
  if (left >= right || top >= bottom) return;
  for (int y = top; y < bottom; ++y) {
    uint32_t* row = picture.row(y);
    std::fill(row + left, row + right, colour);
  }
}

void Pen::LineTo(int x, int y) {
  const int x0 = x_;
  const int y0 = y_;
  x_ = x;
  y_ = y;
  const int w = width_;
  if (x0 == x && y0 == y) return;
  if (y0 == y) {
    // Points x0 .. x, end excluded, whichever way the line runs.
    const int first = x > x0 ? x0 : x + 1;
    const int last = x > x0 ? x - 1 : x0;
    FillRect(picture_, first, y0, last + w, y0 + w, colour_);
    return;
  }
  if (x0 == x) {
    const int first = y > y0 ? y0 : y + 1;
    const int last = y > y0 ? y - 1 : y0;
    FillRect(picture_, x0, first, x0 + w, last + w, colour_);
    return;
  }
  // Slanted lines: Bresenham's points up to the end point (excluded); points
  // on one row are gathered into a run and painted together.
  const int dx = std::abs(x - x0);
  const int dy = std::abs(y - y0);
  const int sx = x > x0 ? 1 : -1;
  const int sy = y > y0 ? 1 : -1;
  int err = dx - dy;
  int px = x0;
  int py = y0;
  int runY = py;
  int runFirst = px;
  int runLast = px;
  while (px != x || py != y) {
    if (py != runY) {
      FillRect(picture_, runFirst, runY, runLast + w, runY + w, colour_);
      runY = py;
      runFirst = runLast = px;
    }
    runFirst = std::min(runFirst, px);
    runLast = std::max(runLast, px);
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      px += sx;
    }
    if (e2 < dx) {
      err += dx;
      py += sy;
    }
  }
  FillRect(picture_, runFirst, runY, runLast + w, runY + w, colour_);
}

bool EllipseSpan(int left, int top, int right, int bottom, int y, int& x0, int& x1) {
  if (right <= left || bottom <= top || y < top || y >= bottom) return false;
  const double cx = (left + right) / 2.0;
  const double cy = (top + bottom) / 2.0;
  const double a = (right - left) / 2.0;
  const double b = (bottom - top) / 2.0;
  const double dy = (y + 0.5 - cy) / b;
  const double inside = 1.0 - dy * dy;
  if (inside < 0.0) return false;
  const double half = a * std::sqrt(inside);
  // Pixel centres x + 0.5 with |x + 0.5 - cx| <= half.
  x0 = static_cast<int>(std::ceil(cx - half - 0.5));
  x1 = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
  return x1 > x0;
}

void FillEllipse(Image& picture, int left, int top, int right, int bottom, uint32_t pen, uint32_t fill) {
  const int yFirst = std::max(top, 0);
  const int yEnd = std::min(bottom, picture.height());
  for (int y = yFirst; y < yEnd; ++y) {
    int outer0 = 0;
    int outer1 = 0;
    if (!EllipseSpan(left, top, right, bottom, y, outer0, outer1)) continue;
    int inner0 = 0;
    int inner1 = 0;
    if (!EllipseSpan(left + 1, top + 1, right - 1, bottom - 1, y, inner0, inner1)) {
      FillRow(picture, y, outer0, outer1, pen);
      continue;
    }
    FillRow(picture, y, outer0, inner0, pen);
    FillRow(picture, y, inner0, inner1, fill);
    FillRow(picture, y, inner1, outer1, pen);
  }
}

void CopyPicture(Image& target, const Image& source, int x, int y) {
  const int sx0 = std::max(0, -x);
  const int sy0 = std::max(0, -y);
  const int sx1 = std::min(source.width(), target.width() - x);
  const int sy1 = std::min(source.height(), target.height() - y);
  if (sx0 >= sx1 || sy0 >= sy1) return;
  for (int sy = sy0; sy < sy1; ++sy) {
    const uint32_t* in = source.row(sy);
    std::copy(in + sx0, in + sx1, target.row(y + sy) + x + sx0);
  }
}

void MultiplyRow(uint32_t* out, const uint32_t* over, int width) {
  for (int x = 0; x < width; ++x) {
    const uint32_t p = out[x];
    const uint32_t o = over[x];
    const uint32_t r = ((p >> 16) & 0xFFu) * ((o >> 16) & 0xFFu) / 255u;
    const uint32_t g = ((p >> 8) & 0xFFu) * ((o >> 8) & 0xFFu) / 255u;
    const uint32_t b = (p & 0xFFu) * (o & 0xFFu) / 255u;
    out[x] = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
  }
}

namespace {

constexpr int kBlurRadius = 2;
using BlurWeights = std::array<float, 2 * kBlurRadius + 1>;

// Gaussian weights with sigma 1 at -2..2, normalised to sum 1.
BlurWeights GaussianWeights() {
  BlurWeights weights{};
  float total = 0.0f;
  for (int k = -kBlurRadius; k <= kBlurRadius; ++k) {
    weights[static_cast<size_t>(k + kBlurRadius)] = static_cast<float>(std::exp(-0.5 * k * k));
    total += weights[static_cast<size_t>(k + kBlurRadius)];
  }
  for (float& w : weights) w /= total;
  return weights;
}

// The horizontal pass over the whole picture (border pixels repeat): three
// floats, R, G and B, per pixel.
std::vector<float> BlurAcross(const Image& picture, const BlurWeights& weights) {
  const int pw = picture.width();
  std::vector<float> across(static_cast<size_t>(pw) * static_cast<size_t>(picture.height()) * 3);
  for (int y = 0; y < picture.height(); ++y) {
    const uint32_t* in = picture.row(y);
    float* out = across.data() + static_cast<size_t>(y) * static_cast<size_t>(pw) * 3;
    for (int x = 0; x < pw; ++x) {
      float r = 0.0f;
      float g = 0.0f;
      float b = 0.0f;
      for (int k = -kBlurRadius; k <= kBlurRadius; ++k) {
        const uint32_t p = in[std::clamp(x + k, 0, pw - 1)];
        const float w = weights[static_cast<size_t>(k + kBlurRadius)];
        r += w * static_cast<float>(RedOf(p));
        g += w * static_cast<float>(GreenOf(p));
        b += w * static_cast<float>(BlueOf(p));
      }
      out[3 * x] = r;
      out[3 * x + 1] = g;
      out[3 * x + 2] = b;
    }
  }
  return across;
}

}  // namespace

Image BlurWithWhiteMargin(const Image& source, int margin) {
  if (source.empty()) return source;
  const BlurWeights weights = GaussianWeights();
  margin = std::max(margin, 0);
  const int pw = source.width() + 2 * margin;
  const int ph = source.height() + 2 * margin;
  Image padded(pw, ph, kWhite);
  CopyPicture(padded, source, margin, margin);
  const std::vector<float> across = BlurAcross(padded, weights);

  // The vertical pass, only where the source lies: the margin is cropped off.
  Image result(source.width(), source.height());
  for (int y = 0; y < source.height(); ++y) {
    uint32_t* out = result.row(y);
    for (int x = 0; x < source.width(); ++x) {
      std::array<float, 3> sum{};
      for (int k = -kBlurRadius; k <= kBlurRadius; ++k) {
        const int py = std::clamp(y + margin + k, 0, ph - 1);
        const float* p =
            across.data() +
            (static_cast<size_t>(py) * static_cast<size_t>(pw) + static_cast<size_t>(x + margin)) * 3;
        const float w = weights[static_cast<size_t>(k + kBlurRadius)];
        for (size_t c = 0; c < 3; ++c) sum[c] += w * p[c];
      }
      auto channel = [](float v) { return std::clamp(Round(v), 0, 255); };
      out[x] = DisplayValue(channel(sum[0]), channel(sum[1]), channel(sum[2]));
    }
  }
  return result;
}

}  // namespace tessellora::render
