#include "layout/Goo.h"

#include <algorithm>
#include <cmath>

#include "core/Colour.h"
#include "core/Numbers.h"
#include "imaging/Imaging.h"
#include "render/Drawing.h"

namespace tessellora {

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kGuidePegGrey = 0xFF808080u;
constexpr int kGuidePegRadius = 3;
constexpr int kGuideBlurRadius = 4;

void FillDisc(Image& picture, int x, int y, int radius, uint32_t colour) {
  render::FillEllipse(picture, x - radius, y - radius, x + radius + 1, y + radius + 1, colour, colour);
}

// Bilinear weights of a 16.16 position: the whole part and the fraction.
struct FixedPoint {
  int whole;
  int64_t fraction;  // 0..65535
  explicit FixedPoint(int64_t value) : whole(static_cast<int>(value >> 16)), fraction(value & 0xFFFF) {}
};

// (a x (1 - f) + b x f) with f a 16.16 fraction; exact for f = 0.
int64_t Lerp(int64_t a, int64_t b, int64_t f) {
  return a + (((b - a) * f) >> 16);
}

}  // namespace

GooGuide BuildGooGuide(const Image& board, char kind, int viewHeight) {
  GooGuide guide;
  guide.pegs = PegList(board);
  if (board.empty() || viewHeight < 1) return guide;

  Image discs = board;
  const int radius = GooGuideRadius(kind);
  for (const Peg& peg : guide.pegs) FillDisc(discs, peg.x, peg.y, radius, kBlack);
  const Image outline = ShenCastanEdges(GaussianBlur(discs, kGuideBlurRadius));

  const int width = std::max(
      1, Round(static_cast<double>(board.width()) / static_cast<double>(board.height()) * viewHeight));
  guide.picture = Resample(outline, width, viewHeight, ResampleFilter::Bicubic);
  const double scaleX = static_cast<double>(width) / board.width();
  const double scaleY = static_cast<double>(viewHeight) / board.height();
  for (const Peg& peg : guide.pegs) {
    FillDisc(guide.picture, static_cast<int>((peg.x + 0.5) * scaleX),
             static_cast<int>((peg.y + 0.5) * scaleY), kGuidePegRadius, kGuidePegGrey);
  }
  return guide;
}

Image GooWorkingPicture(const Image& source, int boardWidth, int boardHeight, int width, int height) {
  if (source.empty() || boardWidth < 1 || boardHeight < 1) return Image(width, height, kGooOutside);
  const int64_t sw = source.width();
  const int64_t sh = source.height();
  int paddedWidth = source.width();
  int paddedHeight = source.height();
  if (sw * boardHeight > sh * boardWidth) {
    paddedHeight = Round(static_cast<double>(sw) * boardHeight / boardWidth);
  } else {
    paddedWidth = Round(static_cast<double>(sh) * boardWidth / boardHeight);
  }
  Image padded(paddedWidth, paddedHeight, kGooOutside);
  render::CopyPicture(padded, DropAlpha(source), (paddedWidth - source.width()) / 2,
                      (paddedHeight - source.height()) / 2);
  return Resample(padded, width, height, ResampleFilter::Linear);
}

GooBrush MakeGooBrush(int side) {
  GooBrush brush;
  brush.side = std::max(side, 1);
  brush.weights.assign(static_cast<size_t>(brush.side) * static_cast<size_t>(brush.side), 0);
  const double step = brush.side > 1 ? 2.0 / (brush.side - 1) : 0.0;
  for (int v = 0; v < brush.side; ++v) {
    const double y = v * step - (brush.side > 1 ? 1.0 : 0.0);
    for (int u = 0; u < brush.side; ++u) {
      const double x = u * step - (brush.side > 1 ? 1.0 : 0.0);
      const double r2 = x * x + y * y;
      const double weight = r2 >= 1.0 ? 0.0 : (1.0 - r2) * (1.0 - r2);
      brush.weights[static_cast<size_t>(v) * static_cast<size_t>(brush.side) + static_cast<size_t>(u)] =
          Round(weight * kGooOne);
    }
  }
  return brush;
}

GooEditor::GooEditor(Image working)
    : working_(DropAlpha(working)),
      shown_(working_),
      fieldX_(static_cast<size_t>(working_.width()) * static_cast<size_t>(working_.height()), 0),
      fieldY_(fieldX_.size(), 0),
      brush_(MakeGooBrush(kGooBrushDefault)) {}

void GooEditor::SetBrushSide(int side) {
  brush_ = MakeGooBrush(side);
}

void GooEditor::Press(int x, int y) {
  lastX_ = x - brush_.side / 2;
  lastY_ = y - brush_.side / 2;
  moveX_ = 0;
  moveY_ = 0;
}

void GooEditor::Step(int x, int y) {
  Warp(x - brush_.side / 2, y - brush_.side / 2);
}

void GooEditor::Warp(int qx, int qy) {
  // The movement, smoothed over successive steps: half of this step's
  // movement plus the last step's.
  moveX_ = Round64((static_cast<double>(lastX_ - qx) * kGooOne + static_cast<double>(moveX_)) * 0.5);
  moveY_ = Round64((static_cast<double>(lastY_ - qy) * kGooOne + static_cast<double>(moveY_)) * 0.5);
  lastX_ = qx;
  lastY_ = qy;

  const int w = width();
  const int h = height();
  const int n = brush_.side;
  const int left = std::max(qx, 0);
  const int top = std::max(qy, 0);
  const int right = std::min(qx + n, w);
  const int bottom = std::min(qy + n, h);
  if (left >= right || top >= bottom) return;

  // The old field, sampled bilinearly (edges repeated).
  auto sample = [&](const std::vector<int32_t>& field, int64_t fx, int64_t fy) {
    const FixedPoint px(fx);
    const FixedPoint py(fy);
    const int x0 = std::clamp(px.whole, 0, w - 1);
    const int x1 = std::clamp(px.whole + 1, 0, w - 1);
    const int y0 = std::clamp(py.whole, 0, h - 1);
    const int y1 = std::clamp(py.whole + 1, 0, h - 1);
    const int64_t upper = Lerp(field[Index(x0, y0)], field[Index(x1, y0)], px.fraction);
    const int64_t lower = Lerp(field[Index(x0, y1)], field[Index(x1, y1)], px.fraction);
    return static_cast<int32_t>(Lerp(upper, lower, py.fraction));
  };

  // New values go to a scratch rectangle first, so that every sample reads
  // the field as it was before this step.
  const int rw = right - left;
  scratchX_.resize(static_cast<size_t>(rw) * static_cast<size_t>(bottom - top));
  scratchY_.resize(scratchX_.size());
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const int64_t weight = brush_.at(x - qx, y - qy);
      const size_t s = static_cast<size_t>(y - top) * static_cast<size_t>(rw) + static_cast<size_t>(x - left);
      if (weight == 0) {
        scratchX_[s] = fieldX_[Index(x, y)];
        scratchY_[s] = fieldY_[Index(x, y)];
        continue;
      }
      const int64_t dx = (weight * moveX_) >> 16;
      const int64_t dy = (weight * moveY_) >> 16;
      const int64_t sx = (static_cast<int64_t>(x) << 16) + dx;
      const int64_t sy = (static_cast<int64_t>(y) << 16) + dy;
      scratchX_[s] = static_cast<int32_t>(dx + sample(fieldX_, sx, sy));
      scratchY_[s] = static_cast<int32_t>(dy + sample(fieldY_, sx, sy));
    }
  }
  for (int y = top; y < bottom; ++y) {
    const size_t s = static_cast<size_t>(y - top) * static_cast<size_t>(rw);
    std::copy_n(scratchX_.begin() + static_cast<std::ptrdiff_t>(s), rw,
                fieldX_.begin() + static_cast<std::ptrdiff_t>(Index(left, y)));
    std::copy_n(scratchY_.begin() + static_cast<std::ptrdiff_t>(s), rw,
                fieldY_.begin() + static_cast<std::ptrdiff_t>(Index(left, y)));
  }
  Redraw(left, top, right, bottom);
}

void GooEditor::Redraw(int left, int top, int right, int bottom) {
  const int w = width();
  const int h = height();
  auto pixel = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h ? working_.at(x, y) : kGooOutside;
  };
  for (int y = top; y < bottom; ++y) {
    uint32_t* out = shown_.row(y);
    for (int x = left; x < right; ++x) {
      const FixedPoint px((static_cast<int64_t>(x) << 16) + fieldX_[Index(x, y)]);
      const FixedPoint py((static_cast<int64_t>(y) << 16) + fieldY_[Index(x, y)]);
      if (px.fraction == 0 && py.fraction == 0) {
        out[x] = pixel(px.whole, py.whole);
        continue;
      }
      const uint32_t p00 = pixel(px.whole, py.whole);
      const uint32_t p10 = pixel(px.whole + 1, py.whole);
      const uint32_t p01 = pixel(px.whole, py.whole + 1);
      const uint32_t p11 = pixel(px.whole + 1, py.whole + 1);
      auto channel = [&](int shift) {
        auto c = [shift](uint32_t p) { return static_cast<int64_t>((p >> shift) & 0xFFu) << 16; };
        const int64_t upper = Lerp(c(p00), c(p10), px.fraction);
        const int64_t lower = Lerp(c(p01), c(p11), px.fraction);
        const int64_t value = (Lerp(upper, lower, py.fraction) + 0x8000) >> 16;
        return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, 255)) << shift;
      };
      out[x] = 0xFF000000u | channel(16) | channel(8) | channel(0);
    }
  }
}

void GooEditor::AdoptShown() {
  working_ = shown_;
  std::fill(fieldX_.begin(), fieldX_.end(), 0);
  std::fill(fieldY_.begin(), fieldY_.end(), 0);
  moveX_ = 0;
  moveY_ = 0;
}

Image GooPreview(const Image& board, const std::vector<Peg>& pegs, const Image& warped, int guideWidth,
                 char kind) {
  Image preview = DropAlpha(board);
  if (board.empty()) return preview;
  const double scale = static_cast<double>(guideWidth) / board.width();
  const int radius = GooPreviewRadius(kind);
  for (const Peg& peg : pegs) {
    const int x = Round(peg.x * scale);
    const int y = Round(peg.y * scale);
    const bool inside = x >= 0 && y >= 0 && x < warped.width() && y < warped.height();
    FillDisc(preview, peg.x, peg.y, radius, inside ? warped.at(x, y) : kGooOutside);
  }
  return preview;
}

}  // namespace tessellora
