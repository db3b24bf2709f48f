// The Builder on a Ministeck mosaic: finding an L-shape from any of its
// cells, recolouring a piece (an L-shape's three cells together), drawing
// it with 2-pixel edges and the pixels an undo puts back.

#include <algorithm>
#include <array>
#include <cstdlib>

#include "builder/BuilderModel.h"
#include "core/Numbers.h"
#include "render/Drawing.h"

namespace tessellora {

namespace {

bool IsLShapeCell(const LayoutGrid& layout, int x, int y, int code) {
  return layout.Contains(x, y) && layout(x, y).across == kLShapeAcross && layout(x, y).down == code;
}

// Where the corner lies from a cell holding `code` (5 above its corner, 6
// below, 7 left of it, 8 right of it).
bool CornerOffset(int code, int& dx, int& dy) {
  dx = 0;
  dy = 0;
  switch (code) {
    case 5:
      dy = 1;
      return true;
    case 6:
      dy = -1;
      return true;
    case 7:
      dx = 1;
      return true;
    case 8:
      dx = -1;
      return true;
    default:
      return false;
  }
}

// The picture's pixels x in [left, right), y in [top, bottom), clipped.
Image CutOut(const Image& picture, int& left, int& top, int right, int bottom) {
  left = std::max(0, left);
  top = std::max(0, top);
  right = std::min(picture.width(), right);
  bottom = std::min(picture.height(), bottom);
  if (right <= left || bottom <= top) return Image();
  Image piece(right - left, bottom - top);
  for (int y = top; y < bottom; ++y)
    std::copy(picture.row(y) + left, picture.row(y) + right, piece.row(y - top));
  return piece;
}

// Digits 1 to 4 as 3 x 5 pixel patterns, a row a string.
constexpr std::array<std::array<const char*, 5>, 4> kDigits{{
    {".#.", "##.", ".#.", ".#.", "###"},
    {"##.", "..#", ".#.", "#..", "###"},
    {"##.", "..#", ".#.", "..#", "##."},
    {"#.#", "#.#", "###", "..#", "..#"},
}};

}  // namespace

std::optional<LShapeCorner> FindLShape(const LayoutGrid& layout, int x, int y) {
  if (!layout.Contains(x, y) || layout(x, y).across != kLShapeAcross) return std::nullopt;
  const int code = layout(x, y).down;
  int cornerX = x;
  int cornerY = y;
  if (code < 1 || code > 4) {
    int dx = 0;
    int dy = 0;
    if (!CornerOffset(code, dx, dy)) return std::nullopt;
    cornerX += dx;
    cornerY += dy;
    if (!layout.Contains(cornerX, cornerY) || layout(cornerX, cornerY).across != kLShapeAcross)
      return std::nullopt;
  }
  const int orientation = layout(cornerX, cornerY).down;
  if (orientation < 1 || orientation > 4) return std::nullopt;
  // Both other cells of that orientation hold their codes; the clicked cell
  // is one of them, so a code the orientation does not use fails here.
  const LShapeCells others = LShapeNeighbours(orientation);
  const LShapeCorner corner{cornerX,
                            cornerY,
                            orientation,
                            cornerX + others.first.dx,
                            cornerY + others.first.dy,
                            cornerX + others.second.dx,
                            cornerY + others.second.dy};
  if (!IsLShapeCell(layout, corner.x2, corner.y2, others.first.code) ||
      !IsLShapeCell(layout, corner.x3, corner.y3, others.second.code))
    return std::nullopt;
  return corner;
}

void DrawLShapeNumber(Image& picture, int left, int top, int side, int orientation, const Rgb& colour) {
  if (orientation < 1 || orientation > 4 || side < 5) return;
  const int scale = std::max(1, (side - 4) / 8);
  const int width = 3 * scale;
  const int height = 5 * scale;
  const int x0 = left + (side - width) / 2;
  const int y0 = top + (side - height) / 2;
  // Light grey rather than white: a picture of bricks never holds pure white.
  const uint32_t ink = HslLightness(colour) < 0.4 ? render::Grey(254) : render::Grey(0);
  const auto& digit = kDigits[static_cast<size_t>(orientation - 1)];
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (digit[static_cast<size_t>(row)][column] != '#') continue;
      render::FillRect(picture, x0 + column * scale, y0 + row * scale, x0 + (column + 1) * scale,
                       y0 + (row + 1) * scale, ink);
    }
  }
}

bool BuilderModel::EditIsLShape() const {
  const LayoutGrid& layout = target_.layout;
  return edit_.EDx2 >= 0 && layout.Contains(edit_.EDx, edit_.EDy) && layout(edit_.EDx, edit_.EDy).across < 0;
}

int BuilderModel::ShapeOfPiece(const LayoutCell& cell) const {
  const int shape = ShapeOfBrick(target_.table, cell);
  // A Ministeck table lists the 2 x 2 square before the L-shape of the same
  // size: a straight piece is never the L-shape.
  if (target_.table.LibraryName == Library::Ministeck && shape == kMinisteckLShape) return kMinisteckSquare;
  return shape;
}

ChangedBrick BuilderModel::ChangeBrickColorMini(int layer) {
  ColourTable& table = target_.table;
  LayoutGrid& layout = target_.layout;
  LayoutCell& cell = layout(edit_.EDx, edit_.EDy);
  const bool lShape = EditIsLShape();
  const std::array<std::pair<int, int>, 3> lCells{
      {{edit_.EDx, edit_.EDy}, {edit_.EDx2, edit_.EDy2}, {edit_.EDx3, edit_.EDy3}}};

  ChangedBrick block{edit_.EDx, edit_.EDy, cell.across, cell.down, edit_.NewCol, layer};
  if (lShape) {
    block.x = std::min({edit_.EDx, edit_.EDx2, edit_.EDx3});
    block.y = std::min({edit_.EDy, edit_.EDy2, edit_.EDy3});
    block.across = 2;
    block.down = 2;
  }
  if (!undoing_) {
    history_.push_back(HistoryRecord(edit_, edit_.NewCol, layer));
    drawnOver_.push_back(SavePixels(block, layer));
  }

  CellBrickMap& cells = target_.cells;
  if (lShape) {
    for (const auto& [x, y] : lCells) {
      if (layout.Contains(x, y)) layout(x, y).colour = edit_.NewCol;
      if (cells.Contains(x, y)) cells(x, y).colour = edit_.NewCol;
    }
  } else {
    cell.colour = edit_.NewCol;
    for (int y = edit_.EDy; y < std::min(edit_.EDy + cell.down, cells.Height()); ++y) {
      for (int x = edit_.EDx; x < std::min(edit_.EDx + cell.across, cells.Width()); ++x) {
        if (cells(x, y).anchorX == edit_.EDx && cells(x, y).anchorY == edit_.EDy)
          cells(x, y).colour = edit_.NewCol;
      }
    }
  }
  const int shapes = std::min(table.BrickAvailable.Shapes(), table.BrickCost.Shapes());
  const bool validColours = edit_.OldCol >= 0 && edit_.NewCol >= 0 && edit_.OldCol < table.ColourCount &&
                            edit_.NewCol < table.ColourCount;
  if (edit_.EDs >= 0 && edit_.EDs < shapes && validColours) {
    target_.totalCost += static_cast<float>(table.BrickCost(edit_.EDs, edit_.NewCol) -
                                            table.BrickCost(edit_.EDs, edit_.OldCol));
    table.BrickUsed(edit_.EDs, edit_.OldCol) -= 1;
    table.BrickUsed(edit_.EDs, edit_.NewCol) += 1;
  }
  target_.log.LogMessage(DoLogLine(static_cast<int>(history_.size()), edit_));

  if (undoing_ && drawnOver_.size() == history_.size() && !drawnOver_.empty()) {
    RestorePixels(drawnOver_.back(), layer);
    drawnOver_.pop_back();
  } else {
    RedrawMiniPiece(block, layer);
  }
  return block;
}

void BuilderModel::RedrawMiniPiece(const ChangedBrick& block, int layer) {
  if (!EditIsLShape()) {
    RedrawBrick(edit_.EDx, edit_.EDy, block.across, block.down, edit_.NewCol, layer);
    return;
  }
  const ColourTable& table = target_.table;
  const int orientation = target_.layout(edit_.EDx, edit_.EDy).down;
  const Rgb colour = edit_.NewCol >= 0 && static_cast<size_t>(edit_.NewCol) < table.ColourRGB.size()
                         ? table.ColourRGB[static_cast<size_t>(edit_.NewCol)]
                         : Rgb{};
  // The L at a scale, then its orientation written into its corner.
  const auto draw = [&](Image& picture, int stud) {
    RenderOptions options = target_.render;
    options.StudPixels = stud;
    options.Iterating = false;
    options.UsePictures = false;
    DrawLShape(picture, edit_.EDx, edit_.EDy, orientation, edit_.NewCol, table, options);
    DrawLShapeNumber(picture, edit_.EDx * stud, edit_.EDy * stud, stud, orientation, colour);
  };
  if (Image* picture = layersBuilt_ ? layers_.PictureOf(layer) : nullptr)
    draw(*picture, target_.scale.StudPixels);
  if (!target_.result.empty() && target_.render.StudPixels > 0)
    draw(target_.result, target_.render.StudPixels);
}

BuilderModel::PixelPatch BuilderModel::SavePixels(const ChangedBrick& block, int layer) {
  // A Ministeck piece's edges reach one pixel beyond its cells.
  PixelPatch patch;
  if (Image* picture = layersBuilt_ ? layers_.PictureOf(layer) : nullptr) {
    const int stud = target_.scale.StudPixels;
    const int row = target_.scale.RowPixels;
    patch.layerLeft = block.x * stud - 1;
    patch.layerTop = block.y * row - 1;
    patch.layer = CutOut(*picture, patch.layerLeft, patch.layerTop, (block.x + block.across) * stud + 1,
                         (block.y + block.down) * row + 1);
  }
  const int stud = target_.render.StudPixels;
  if (!target_.result.empty() && stud > 0) {
    const int row = RowPixels(stud, target_.render.CellAspect);
    patch.resultLeft = block.x * stud - 1;
    patch.resultTop = block.y * row - 1;
    patch.result = CutOut(target_.result, patch.resultLeft, patch.resultTop,
                          (block.x + block.across) * stud + 1, (block.y + block.down) * row + 1);
  }
  return patch;
}

void BuilderModel::RestorePixels(const PixelPatch& patch, int layer) {
  if (Image* picture = layersBuilt_ ? layers_.PictureOf(layer) : nullptr; picture && !patch.layer.empty())
    render::CopyPicture(*picture, patch.layer, patch.layerLeft, patch.layerTop);
  if (!patch.result.empty())
    render::CopyPicture(target_.result, patch.result, patch.resultLeft, patch.resultTop);
}

}  // namespace tessellora
