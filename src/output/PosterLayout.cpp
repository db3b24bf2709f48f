/*
 * Works out how a picture is scaled on a page and how that page is cut into a grid of sheets for a
 * poster. LayOutPage fits the picture to the page and gives the result in picture pixels, not
 * printer pixels; PosterTiles cuts that layout into tiles, and FitOnSheet places a tile of a given
 * size on a sheet. The scale functions turn a scale position into a percentage or a zoom factor,
 * with the fitting scale as their common reference. Sizes of zero or less give a neutral or empty
 * result, so no division by zero happens.
 */
#include "output/PosterLayout.h"

#include <algorithm>

#include "core/Numbers.h"

namespace tessellora {

double FittingScale(int areaWidth, int pictureWidth) {
  return pictureWidth > 0 ? static_cast<double>(areaWidth) / pictureWidth : 1.0;
}

int ScaleBarMinimum(double fittingScale) {
  return Round(10 * fittingScale);
}

int ScaleBarMaximum(double fittingScale) {
  return Round(100 * fittingScale);
}

// Positions run from 10 to 100 times the fitting scale. The cap is needed because the maximum is
// rounded: at a fitting scale of 1.236 it is 124, which would be 100.3 percent.
double ScalePercent(int scalePosition, double fittingScale) {
  return fittingScale > 0 ? std::min(100.0, scalePosition / fittingScale) : 100.0;
}

double PrintZoom(int scalePosition, double fittingScale) {
  return fittingScale > 0 ? std::min(1.0, scalePosition / (100 * fittingScale)) : 1.0;
}

bool PosterLandscape(bool chosenLandscape, int across, int down, int areaWidth, int areaHeight) {
  if (across == down || across <= 0 || down <= 0) return chosenLandscape;
  // Landscape when one tile is wider than high: an area of 800 x 600 cut 1 across and 2 down has
  // tiles of 800 x 300.
  return static_cast<double>(areaWidth) / across > static_cast<double>(areaHeight) / down;
}

namespace {

// The part of `r` inside `bounds`.
PixelRect Intersection(const PixelRect& r, const PixelRect& bounds) {
  const int left = std::max(r.x, bounds.x);
  const int top = std::max(r.y, bounds.y);
  const int right = std::min(r.x + r.width, bounds.x + bounds.width);
  const int bottom = std::min(r.y + r.height, bounds.y + bounds.height);
  // Rectangles that merely touch share no pixel and give the empty rectangle.
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

}  // namespace

PageLayout LayOutPage(int pageWidth, int pageHeight, int pictureWidth, int pictureHeight, bool centre,
                      double zoom) {
  PageLayout layout;
  if (pageWidth <= 0 || pageHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return layout;
  const double w = pictureWidth;
  const double h = pictureHeight;
  // The smaller ratio makes the whole picture fit. A 100 x 100 picture on a 2000 x 3000 page gets
  // 20, so the page measures 100 x 150 picture pixels.
  const float f = std::min(static_cast<float>(pageWidth) / static_cast<float>(pictureWidth),
                           static_cast<float>(pageHeight) / static_cast<float>(pictureHeight));
  const double z = std::clamp(zoom, 0.0, 1.0);
  layout.printerPixelsPerPixel = f;
  layout.width = Round(pageWidth / static_cast<double>(f));
  layout.height = Round(pageHeight / static_cast<double>(f));

  int ox = 0;
  int oy = 0;
  if (centre) {
    // Only the direction with room to spare is centred; in the example above oy becomes 25.
    if (static_cast<double>(pageHeight) / pageWidth > h / w) {
      oy = Round((pageHeight / static_cast<double>(f) - h) / 2);
    } else {
      ox = Round((pageWidth / static_cast<double>(f) - w) / 2);
    }
  }
  // Zoom shrinks the picture about its own middle, centred or not: at 0.5 the example moves to
  // (25, 50) with a size of 50 x 50.
  ox += Round((1 - z) * w / 2);
  oy += Round((1 - z) * h / 2);
  // Rounding may not push a pixel off the page: the tiles would lose it.
  const PixelRect placed{ox, oy, std::max(1, Round(w * z)), std::max(1, Round(h * z))};
  layout.picture = Intersection(placed, {0, 0, layout.width, layout.height});
  return layout;
}

std::vector<PosterTile> PosterTiles(const PageLayout& page, int across, int down) {
  std::vector<PosterTile> tiles;
  if (across <= 0 || down <= 0 || page.width <= 0 || page.height <= 0) return tiles;
  const double W = page.width;
  const double H = page.height;
  // A page picture narrower than the sheets across still gives tiles of a pixel.
  const int tileWidth = std::max(1, Round(W / across));
  const int tileHeight = std::max(1, Round(H / down));
  tiles.reserve(static_cast<size_t>(across) * static_cast<size_t>(down));
  for (int i = 0; i < across; ++i) {
    // Neighbours compute their common edge by the same formula, so tiles neither overlap nor leave
    // gaps: a width of 100 cut in 3 has edges 0, 33, 67 and 100.
    const int left = Round(W * i / across);
    const int right = Round(W * (i + 1) / across);
    for (int j = 0; j < down; ++j) {
      const int top = Round(H * j / down);
      const int bottom = Round(H * (j + 1) / down);
      PosterTile tile;
      tile.column = i;
      tile.row = j;
      tile.page = {left, top, right - left, bottom - top};
      PixelRect shown = Intersection(tile.page, page.picture);
      if (!shown.empty()) {
        // From page coordinates to coordinates within the placed picture; a tile without any of it
        // keeps the empty rectangle.
        shown.x -= page.picture.x;
        shown.y -= page.picture.y;
      }
      tile.picture = shown;
      tile.width = tileWidth;
      tile.height = tileHeight;
      tiles.push_back(tile);
    }
  }
  return tiles;
}

SheetRect FitOnSheet(int tileWidth, int tileHeight, double sheetWidth, double sheetHeight) {
  if (tileWidth <= 0 || tileHeight <= 0 || sheetWidth <= 0 || sheetHeight <= 0) return {};
  // One scale for both directions keeps the tile's proportions; the spare room is halved to centre
  // it.
  const double scale = std::min(sheetWidth / tileWidth, sheetHeight / tileHeight);
  const double width = tileWidth * scale;
  const double height = tileHeight * scale;
  return {(sheetWidth - width) / 2, (sheetHeight - height) / 2, width, height};
}

}  // namespace tessellora
