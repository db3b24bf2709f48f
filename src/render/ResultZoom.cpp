/*
 * Rounding arithmetic for the zoomed result picture, computed from the arguments alone with no
 * state kept between calls. FitZoom tests its answer with ZoomedLength, which also sizes the
 * canvas, so the two agree to the pixel. CellAt finds the cell under a canvas point, and
 * FollowMeText checks that cell against the mosaic before wording it.
 */
#include "render/ResultZoom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Numbers.h"

namespace tessellora {

int ZoomedLength(int pixels, int zoomPercent) {
  // Widened before multiplying so that a large picture cannot overflow an int.
  const long long hundredths = static_cast<long long>(pixels) * zoomPercent;
  return static_cast<int>(std::max(1LL, (hundredths + 50) / 100));
}

int FitZoom(int viewerWidth, int viewerHeight, int pictureWidth, int pictureHeight) {
  if (viewerWidth <= 0 || viewerHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return 100;
  const double across = static_cast<double>(viewerWidth) / pictureWidth;
  const double down = static_cast<double>(viewerHeight) / pictureHeight;
  // With the width deciding, 1000 pixels in a 207 pixel viewer give 20.7, rounded to 21; that
  // would draw 210 pixels, so the result becomes 20.
  const int zoom = std::max(1, Round(std::min(across, down) * 100.0));
  // Rounding moved the zoom up by less than a percent, so one less fits.
  const bool overflows =
      ZoomedLength(pictureWidth, zoom) > viewerWidth || ZoomedLength(pictureHeight, zoom) > viewerHeight;
  return overflows ? std::max(1, zoom - 1) : zoom;
}

int WheelZoom(int zoomPercent, int angleDelta, int minimum, int maximum) {
  if (angleDelta == 0) return zoomPercent;
  const bool enlarge = angleDelta > 0;
  int zoom = Round(zoomPercent * std::pow(1.2, angleDelta / 120.0));
  // At 2 percent one notch gives 2.4, which rounds back to 2; this forces 3.
  zoom = enlarge ? std::max(zoom, zoomPercent + 1) : std::min(zoom, zoomPercent - 1);
  zoom = std::clamp(zoom, minimum, std::max(minimum, maximum));
  // With a maximum of 200, a zoom of 250 was just clamped to 200: enlarging restores 250, reducing
  // keeps 200.
  return enlarge ? std::max(zoom, zoomPercent) : std::min(zoom, zoomPercent);
}

int ZoomBarMaximum(ResultKind kind, int fitZoom) {
  switch (kind) {
    case ResultKind::Ministeck:
      return 100;
    case ResultKind::Pegboard:
      return 2 * fitZoom;
    case ResultKind::Bricks:
      break;
  }
  return 200;
}

namespace {

// Walks in steps of `cell` displayed pixels until the position is reached;
// the cell is the one that step ends in.
int CellAlong(int position, double cell) {
  const int step = std::max(1, Round(cell));
  int s = step;
  while (s < position) s += step;
  // Dividing by the unrounded cell undoes the drift of the rounded steps: for cells of 10.4,
  // position 25 stops at 30, and 30 / 10.4 rounds to 3, giving cell 2.
  return Round(s / cell) - 1;
}

}  // namespace

StudCell CellAt(int x, int y, int zoomPercent, int studPixels, double cellAspect) {
  const double z = zoomPercent / 100.0;
  const double across = studPixels * z;
  const double down = studPixels * z * cellAspect;
  // CellAlong divides by these lengths, so zero must not reach it.
  if (across <= 0 || down <= 0) return {};
  return {CellAlong(x, across), CellAlong(y, down)};
}

std::optional<std::string> FollowMeText(const CellBrickMap& cells, const ColourTable& table, StudCell cell,
                                        const FollowMeWords& words) {
  if (!cells.Contains(cell.column, cell.row)) return std::nullopt;
  const CellBrick& brick = cells(cell.column, cell.row);
  if (brick.across == 0 && brick.down == 0) return std::nullopt;  // see-through: no brick here
  if (brick.colour < 0 || static_cast<size_t>(brick.colour) >= table.ColourNames.size()) return std::nullopt;
  const std::string& name = table.ColourNames[static_cast<size_t>(brick.colour)];
  char buffer[64];
  // The test for both extents being 0 must come first, or an empty cell would read as an L-shape.
  if (brick.across < 1) {
    std::snprintf(buffer, sizeof buffer, " at %d x %d (2x2  ", brick.anchorX + 1, brick.anchorY + 1);
    return name + buffer + words.lShape + ")";
  }
  std::snprintf(buffer, sizeof buffer, " at %d x %d (%d x %d ", brick.anchorX + 1, brick.anchorY + 1,
                brick.across, brick.down);
  return name + buffer + words.studs + ")";
}

LabelPosition PlaceFollowMeLabel(int mouseX, int mouseY, int textLength, int width) {
  LabelPosition at;
  at.y = mouseY < 61 ? mouseY - 60 : mouseY + 20;
  at.x = mouseX > 0.4 * width ? mouseX - 8 * textLength : mouseX + 10;
  return at;
}

LabelPosition PanOffset(const PanStart& start, int mouseX, int mouseY) {
  // Dragging left from 50 to 30 raises a view offset of 100 to 120, so the picture follows the
  // mouse.
  return {start.viewX + start.mouseX - mouseX, start.viewY + start.mouseY - mouseY};
}

}  // namespace tessellora
