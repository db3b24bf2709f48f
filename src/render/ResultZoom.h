#pragma once
// The arithmetic of the result viewer: the zoom that fits the picture, the
// zoom bar's range, the stud cell under the mouse, the follow-me text and
// where its label goes. Kept apart from the widgets so that it can be tested.

#include <optional>
#include <string>

#include "layout/BrickFitting.h"
#include "tables/ColourTable.h"

namespace tessellora {

// What the last rendering drew; it decides how far the zoom bar reaches.
enum class ResultKind { Bricks, Ministeck, Pegboard };

// The length in displayed pixels of `pixels` picture pixels at a zoom,
// halves rounded up, at least 1: the size the viewer gives the zoomed
// picture, so that fitting and drawing agree on it.
int ZoomedLength(int pixels, int zoomPercent);

// The zoom in whole percent that fits the whole picture into the viewer's
// client area (without scroll bars): Round(min(vw / pw, vh / ph) x 100), at
// least 1, and one less where that rounded up so far that the zoomed picture
// would be a pixel larger than the viewer and show a scroll bar. Both sides
// count: a wall's picture is taller than its stud count suggests. 100 for an
// empty picture or viewer.
int FitZoom(int viewerWidth, int viewerHeight, int pictureWidth, int pictureHeight);

// The zoom after turning the mouse wheel by `angleDelta` eighths of a degree
// (a notch is 120; away from the user is positive and enlarges): 1.2 times
// per notch, at least one percent per turn so that small zooms still move,
// within minimum..maximum. A turn never moves the zoom against its own
// direction: a fit above the range stays until the wheel turns back.
int WheelZoom(int zoomPercent, int angleDelta, int minimum, int maximum);

// The zoom bar's maximum: 200 after bricks, 100 after a Ministeck layout,
// twice the fitting zoom after a pegboard.
int ZoomBarMaximum(ResultKind kind, int fitZoom);

// Zoom bar steps.
inline constexpr int kZoomSmallStep = 2;
inline constexpr int kZoomLargeStep = 10;

struct StudCell {
  int column = 0;
  int row = 0;
  friend bool operator==(const StudCell&, const StudCell&) = default;
};

// The stud cell under a point of the zoomed picture (x, y in displayed
// pixels from the picture's top-left corner: the mouse plus the view offset
// minus the picture's offset in the viewer). Cells are StudPixels x zoom
// wide and CellAspect times that high, each step rounded as the viewer draws
// them. The cell may lie outside the mosaic; callers check.
StudCell CellAt(int x, int y, int zoomPercent, int studPixels, double cellAspect);

// The words the follow-me text uses, from the language texts.
struct FollowMeWords {
  std::string studs = "Studs";
  std::string lShape = "L-shape";
};

// "Red at 3 x 5 (2 x 4 Studs)": the brick covering the cell, its anchor
// counted from 1 and its extents; "Red at 3 x 5 (2x2  L-shape)" for a
// Ministeck L-shape. Nothing outside the mosaic or where no brick lies.
std::optional<std::string> FollowMeText(const CellBrickMap& cells, const ColourTable& table, StudCell cell,
                                        const FollowMeWords& words);

struct LabelPosition {
  int x = 0;
  int y = 0;
  friend bool operator==(const LabelPosition&, const LabelPosition&) = default;
};

// Where the follow-me label goes relative to the viewer: 20 pixels below the
// mouse, or 60 above it when the mouse is within 61 pixels of the top (as the
// product places it; the window keeps the label inside); 10 pixels to the
// right, or to the left by 8 pixels per character when the mouse is beyond
// 0.4 of the width.
LabelPosition PlaceFollowMeLabel(int mouseX, int mouseY, int textLength, int width);

// Panning: the view offset while dragging, from the offset and the mouse
// position when the button went down.
struct PanStart {
  int viewX = 0;
  int viewY = 0;
  int mouseX = 0;
  int mouseY = 0;
};
LabelPosition PanOffset(const PanStart& start, int mouseX, int mouseY);

}  // namespace tessellora
