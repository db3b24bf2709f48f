#pragma once
// Drawing primitives of the renderer. Every shape is clipped to the picture
// and painted as runs along rows (std::fill / std::copy), never pixel by
// pixel through a function call, so large pictures stay fast.

#include <cstdint>

#include "core/Colour.h"
#include "core/Image.h"

namespace tessellora::render {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Opaque grey of the given level.
constexpr uint32_t Grey(int level) {
  return DisplayValue(level, level, level);
}

// Every channel clamped to at most 254, alpha opaque: bricks never take the
// pure white that marks "no brick".
constexpr uint32_t ClampTo254(uint32_t argb) {
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    uint32_t c = (argb >> shift) & 0xFFu;
    if (c > 254u) c = 254u;
    out |= c << shift;
  }
  return out;
}

// Fills the pixels x in [left, right), y in [top, bottom).
void FillRect(Image& picture, int left, int top, int right, int bottom, uint32_t colour);

// A pen that draws connected lines like a platform's MoveTo / LineTo: each
// segment covers its start point and stops one step short of its end point,
// so a polyline paints every joint once and never its final point. The pen
// is a square of `width` pixels whose top-left corner follows the line: a
// width of 2 thickens a line to the right and downwards.
class Pen {
 public:
  Pen(Image& picture, int width, uint32_t colour) : picture_(picture), width_(width), colour_(colour) {}
  void MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
  }
  void LineTo(int x, int y);

 private:
  Image& picture_;
  int width_;
  uint32_t colour_;
  int x_ = 0;
  int y_ = 0;
};

// The ellipse inscribed in the box x in [left, right), y in [top, bottom):
// a pixel belongs to it when its centre lies inside. The outermost ring of
// one pixel (what is not inside the ellipse of the box shrunk by one pixel
// on every side) takes the pen colour, the rest the fill colour.
void FillEllipse(Image& picture, int left, int top, int right, int bottom, uint32_t pen, uint32_t fill);

// Pixels of row y inside the ellipse of the box above, as [x0, x1);
// false when the row has none.
bool EllipseSpan(int left, int top, int right, int bottom, int y, int& x0, int& x1);

// Copies the whole source with its top-left corner at (x, y), row by row.
void CopyPicture(Image& target, const Image& source, int x, int y);

// Every colour channel of the row's first `width` pixels becomes
// out x over / 255 (integer division); alpha stays.
void MultiplyRow(uint32_t* out, const uint32_t* over, int width);

// The picture with a white margin around it, blurred with a Gaussian of
// radius 2 (five taps, sigma 1) and cropped back to its own size, so that
// its edges fade towards white.
Image BlurWithWhiteMargin(const Image& source, int margin = 4);

}  // namespace tessellora::render
