#pragma once
// Goo: warping ("gooing") a picture so that it fits a shaped pegboard. The
// guide shows the board's outline and pegs at the size of the editor's view;
// the editor pushes the picture around with a round brush through a
// displacement field in 16.16 fixed point, and the preview colours every peg
// of the board from the warped picture.

#include <cstdint>
#include <vector>

#include "core/Image.h"
#include "layout/Pegboard.h"

namespace tessellora {

// One in 16.16 fixed point.
inline constexpr int32_t kGooOne = 65536;
// Brush sides: goo mode 50..300 (100 after switching to it), draw mode 5..50
// (10 after switching).
inline constexpr int kGooBrushMin = 50;
inline constexpr int kGooBrushMax = 300;
inline constexpr int kGooBrushDefault = 100;
inline constexpr int kDrawBrushMin = 5;
inline constexpr int kDrawBrushMax = 50;
inline constexpr int kDrawBrushDefault = 10;
// The colour of everything outside the working picture.
inline constexpr uint32_t kGooOutside = 0xFFFFFFFFu;

struct GooGuide {
  Image picture;          // viewHeight high, round(board width / board height x viewHeight) wide
  std::vector<Peg> pegs;  // the board's pegs in column order, at board size
};

// The guide of a board: a disc of the kind's guide radius at every peg,
// blurred, its edges found (Shen-Castan), resized bicubically to the view
// height, with grey discs of radius 3 at the pegs, each at the guide pixel
// that a nearest-neighbour resize of the board takes from it (so no peg is
// lost when the board shrinks).
GooGuide BuildGooGuide(const Image& board, char kind, int viewHeight);

// The working picture: the source padded with white, centred, to the board's
// aspect and resized linearly to width x height.
Image GooWorkingPicture(const Image& source, int boardWidth, int boardHeight, int width, int height);

// The brush of side n: one fixed-point weight per cell (both components of
// the brush vector are equal), row by row. The weight is (1 - r^2)^2 with r
// the distance from the middle relative to the inscribed circle's radius:
// 65536 in the middle, 0 on and beyond the circle.
struct GooBrush {
  int side = 0;
  std::vector<int32_t> weights;
  int32_t at(int u, int v) const {
    return weights[static_cast<size_t>(v) * static_cast<size_t>(side) + static_cast<size_t>(u)];
  }
};
GooBrush MakeGooBrush(int side);

// The Goo editor's picture state. The shown picture is always the working
// picture sampled through the displacement field, except where the user
// painted on it (draw mode) since the last AdoptShown.
class GooEditor {
 public:
  explicit GooEditor(Image working);

  const Image& Working() const { return working_; }
  const Image& Shown() const { return shown_; }
  // The shown picture for painting on in draw mode.
  Image& ShownForPainting() { return shown_; }
  int width() const { return working_.width(); }
  int height() const { return working_.height(); }

  void SetBrushSide(int side);
  const GooBrush& brush() const { return brush_; }

  // The mouse went down at (x, y) in picture coordinates: the brush's corner
  // is that point less half the side; the smoothed movement starts at 0.
  void Press(int x, int y);
  // A mouse move with the button down, or a timer tick while it stays down:
  // one warping step towards the brush centred on (x, y).
  void Step(int x, int y);

  // The displacement at a pixel, 16.16 fixed point.
  int32_t DisplacementX(int x, int y) const { return fieldX_[Index(x, y)]; }
  int32_t DisplacementY(int x, int y) const { return fieldY_[Index(x, y)]; }

  // The shown picture (with what was painted) becomes the working picture;
  // the field is cleared.
  void AdoptShown();

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(working_.width()) + static_cast<size_t>(x);
  }
  void Warp(int qx, int qy);
  void Redraw(int left, int top, int right, int bottom);

  Image working_;
  Image shown_;
  std::vector<int32_t> fieldX_;
  std::vector<int32_t> fieldY_;
  GooBrush brush_;
  int lastX_ = 0;  // the brush corner P of the last step
  int lastY_ = 0;
  int64_t moveX_ = 0;  // the smoothed movement M of the last step
  int64_t moveY_ = 0;
  std::vector<int32_t> scratchX_;
  std::vector<int32_t> scratchY_;
};

// The board at its own size with a filled disc of the kind's preview radius
// at every peg, coloured from the warped picture at the peg's position
// scaled by guideWidth / board width (kGooOutside off the picture).
Image GooPreview(const Image& board, const std::vector<Peg>& pegs, const Image& warped, int guideWidth,
                 char kind);

}  // namespace tessellora
