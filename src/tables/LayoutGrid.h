#pragma once
// Result grids sized in studs: MosaicGrid holds a colour index per stud, a
// LayoutGrid the placed bricks (colour index, studs across, studs down at the
// brick's top-left stud; zeros at the other studs).

#include <cstdint>
#include <vector>

#include "core/LargeBuffer.h"

namespace tessellora {

template <typename T>
class StudGrid {
 public:
  StudGrid() = default;
  StudGrid(int width, int height) { Resize(width, height); }
  void Resize(int width, int height, const T& value = T()) {
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    cells_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), value);
  }
  void Clear() { Resize(0, 0); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  T& operator()(int x, int y) { return cells_[Index(x, y)]; }
  const T& operator()(int x, int y) const { return cells_[Index(x, y)]; }
  friend bool operator==(const StudGrid&, const StudGrid&) = default;

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }
  int width_ = 0;
  int height_ = 0;
  std::vector<T, LargeAllocator<T>> cells_;
};

struct LayoutCell {
  int32_t colour = 0;
  int32_t across = 0;  // studs across; non-zero only at a brick's top-left stud
  int32_t down = 0;    // studs down
  // The shape placed at the anchor; -1 when only the footprint is known (a
  // saved layout without it). A wall shows a 1 x 2 brick as one cell and a
  // 2 x 4 as four, so there the footprint alone cannot tell the part.
  int32_t shape = -1;
  friend bool operator==(const LayoutCell&, const LayoutCell&) = default;
};

using LayoutGrid = StudGrid<LayoutCell>;

// Every cell of a Ministeck L-shape holds this as `across`.
constexpr int32_t kLShapeAcross = -2;

// The two cells of a Ministeck L-shape besides its corner, by its
// orientation k (1..4): right and up, right and down, down and left, up and
// left. Each with the code its layout cell holds as `down` (5 above the
// corner, 6 below it, 7 left of it, 8 right of it); the corner holds k.
struct LShapeCell {
  int dx = 0;
  int dy = 0;
  int code = 0;
};
struct LShapeCells {
  LShapeCell first;
  LShapeCell second;
};
// Orientation outside 1..4: both offsets 0 and code 0.
constexpr LShapeCells LShapeNeighbours(int orientation) {
  switch (orientation) {
    case 1:
      return {{1, 0, 8}, {0, -1, 5}};
    case 2:
      return {{1, 0, 8}, {0, 1, 6}};
    case 3:
      return {{0, 1, 6}, {-1, 0, 7}};
    case 4:
      return {{0, -1, 5}, {-1, 0, 7}};
    default:
      return {};
  }
}
using MosaicGrid = StudGrid<int32_t>;

}  // namespace tessellora
