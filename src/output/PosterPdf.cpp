/*
 * Builds the poster's PDF in memory: checks the request, lays the picture out on one page,
 * resamples it once, then paints, places and writes one tile after another on a single canvas.
 * Layout and tiles share page-picture pixels; only the final placement uses the canvas's units.
 */
#include "output/PosterPdf.h"

#include <algorithm>
#include <utility>

#include "imaging/Imaging.h"
#include "output/PdfCanvas.h"

namespace tessellora {

Image PosterPicture(const Image& result, const PageLayout& page) {
  if (page.picture.width == result.width() && page.picture.height == result.height()) return result;
  return Resample(result, page.picture.width, page.picture.height, ResampleFilter::Lanczos3);
}

Image PosterSheetPicture(const Image& posterPicture, const PageLayout& page, const PosterTile& tile) {
  Image part(tile.page.width, tile.page.height);
  part.fill(0xFFFFFFFFu);
  if (!tile.picture.empty()) {
    // Shifts picture pixels to tile pixels by way of the page picture: with the picture at x = 10
    // and a tile starting at 50, picture column 40 lands on tile column 0 (10 + 40 - 50).
    const int dx = page.picture.x + tile.picture.x - tile.page.x;
    const int dy = page.picture.y + tile.picture.y - tile.page.y;
    for (int y = 0; y < tile.picture.height; ++y)
      for (int x = 0; x < tile.picture.width; ++x)
        part.at(dx + x, dy + y) = posterPicture.at(tile.picture.x + x, tile.picture.y + y);
  }
  // Rounded edges make tiles differ by a pixel: a page 10 wide in 3 gives 3, 4 and 3, and the
  // middle one shrinks to 3.
  if (part.width() == tile.width && part.height() == tile.height) return part;
  return Resample(part, tile.width, tile.height, ResampleFilter::Nearest);
}

Result<std::string> PosterPdfText(const Image& result, const PosterRequest& request) {
  if (result.empty()) return Error{"there is no mosaic picture to print"};
  if (request.across < kMinPosterSheets || request.across > kMaxPosterSheets ||
      request.down < kMinPosterSheets || request.down > kMaxPosterSheets)
    return Error{"a poster has 1 to 20 sheets across and down"};
  const bool sheetLandscape = PosterLandscape(request.landscape, request.across, request.down);
  PdfCanvas canvas(request.paper, sheetLandscape);
  int pageWidth = canvas.Width();
  int pageHeight = canvas.Height();
  // The canvas has the sheets' orientation, the layout needs the chosen one: 2 x 1 landscape swaps
  // a portrait sheet's sides.
  if (sheetLandscape != request.landscape) std::swap(pageWidth, pageHeight);
  const PageLayout page = LayOutPage(pageWidth, pageHeight, result.width(), result.height(), request.centre,
                                     std::clamp(request.zoom, 0.01, 1.0));
  const Image picture = PosterPicture(result, page);
  bool first = true;
  for (const PosterTile& tile : PosterTiles(page, request.across, request.down)) {
    if (!first) canvas.NewPage();
    first = false;
    const Image sheetPicture = PosterSheetPicture(picture, page, tile);
    const SheetRect sheet = FitOnSheet(tile.width, tile.height, canvas.Width(), canvas.Height());
    // Enlarged tiles keep every pixel: the cap only ever reduces.
    canvas.Picture(sheetPicture, sheet.x, sheet.y, sheet.x + sheet.width, sheet.y + sheet.height, 1e6);
  }
  return canvas.Finish();
}

}  // namespace tessellora
