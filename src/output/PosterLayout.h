#pragma once
// Where the result picture goes on paper: one page filled or the picture
// centred at a scale, and that page cut into a poster of sheets across and
// down. Pure arithmetic on page and picture sizes, so that a Qt printer and
// a PDF writer place the picture the same way.

#include <vector>

namespace tessellora {

// The print options' preview area at 100 % screen scale; the poster's sheet
// orientation and the scale bar are measured on it.
inline constexpr int kPreviewAreaWidth = 434;
inline constexpr int kPreviewAreaHeight = 435;
// Sheets across and down of a poster.
inline constexpr int kMinPosterSheets = 1;
inline constexpr int kMaxPosterSheets = 20;

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const PixelRect&) const = default;
};

// A rectangle on a sheet, in the sheet's own unit (printer pixels, points).
struct SheetRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// The scale bar of the preview: k = area width / picture width; the bar runs
// from Round(10 k) up to Round(100 k) and starts at its maximum.
double FittingScale(int areaWidth, int pictureWidth);
int ScaleBarMinimum(double fittingScale);
int ScaleBarMaximum(double fittingScale);
// The percentage the scale label shows for bar position s: min(100, s / k).
double ScalePercent(int scalePosition, double fittingScale);
// z = min(1, s / (100 k)): the picture's share of the page-filling size. With
// "Page fill" s is the bar's maximum, so z can fall a little short of 1 when
// 100 k was rounded down.
double PrintZoom(int scalePosition, double fittingScale);

// The sheet orientation of a poster: with as many sheets across as down the
// chosen one; else landscape when a sheet's share of the preview area is
// wider than high (2 across, 1 down: portrait; 1 across, 2 down: landscape).
bool PosterLandscape(bool chosenLandscape, int across, int down, int areaWidth = kPreviewAreaWidth,
                     int areaHeight = kPreviewAreaHeight);

// The page picture: the whole printable page in picture pixels, white, with
// the picture drawn on it.
struct PageLayout {
  float printerPixelsPerPixel = 1;  // f: the picture filling one page, single precision
  int width = 0;                    // W = Round(page width / f)
  int height = 0;                   // H = Round(page height / f)
  // The picture, resized to Round(w z) x Round(h z), at its place on the
  // page picture: top-left for "Page fill", centred for "Center the picture",
  // moved in by half the room a zoom below 1 leaves. Never beyond the page.
  PixelRect picture;
  bool operator==(const PageLayout&) const = default;
};

// Lays the picture of pictureWidth x pictureHeight pixels on a printable page
// of pageWidth x pageHeight printer pixels.
PageLayout LayOutPage(int pageWidth, int pageHeight, int pictureWidth, int pictureHeight, bool centre,
                      double zoom);

// One sheet of a poster.
struct PosterTile {
  int column = 0;  // 0-based, across
  int row = 0;     // 0-based, down
  // Its part of the page picture: (Round(W i / nx), Round(H j / ny)) up to
  // (Round(W (i + 1) / nx), Round(H (j + 1) / ny)); the tiles cover the page
  // picture once, without gaps or overlaps.
  PixelRect page;
  // The part of the resized picture on it, in that picture's own pixels;
  // empty for a sheet of margin only.
  PixelRect picture;
  // The tile picture the part is stretched to: Round(W / nx) x Round(H / ny),
  // at least 1 x 1.
  int width = 0;
  int height = 0;
};

// The nx x ny tiles in print order: down the first column, then the next.
// One tile (the whole page picture) for 1 x 1.
std::vector<PosterTile> PosterTiles(const PageLayout& page, int across, int down);

// Where a tile of tileWidth x tileHeight goes on a sheet: as large as the
// sheet allows with its aspect kept, centred both ways.
SheetRect FitOnSheet(int tileWidth, int tileHeight, double sheetWidth, double sheetHeight);

}  // namespace tessellora
