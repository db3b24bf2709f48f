#include "output/PosterPdf.h"

#include <algorithm>

#include "imaging/Imaging.h"
#include "output/PdfCanvas.h"
#include "output/PosterLayout.h"

namespace tessellora {

Result<std::string> PosterPdfText(const Image& result, const PosterRequest& request) {
  if (result.empty()) return Error{"there is no mosaic picture to print"};
  if (request.across < kMinPosterSheets || request.across > kMaxPosterSheets ||
      request.down < kMinPosterSheets || request.down > kMaxPosterSheets)
    return Error{"a poster has 1 to 20 sheets across and down"};
  const bool landscape = PosterLandscape(request.landscape, request.across, request.down);
  PdfCanvas canvas(request.paper, landscape);
  const PageLayout page = LayOutPage(canvas.Width(), canvas.Height(), result.width(), result.height(),
                                     request.centre, std::clamp(request.zoom, 0.01, 1.0));
  // The picture at its size on the page picture, once for every sheet.
  const Image resized =
      page.picture.width == result.width() && page.picture.height == result.height()
          ? result
          : Resample(result, page.picture.width, page.picture.height, ResampleFilter::Lanczos3);
  bool first = true;
  for (const PosterTile& tile : PosterTiles(page, request.across, request.down)) {
    if (!first) canvas.NewPage();
    first = false;
    // The tile of the white page picture with its part of the picture.
    Image part(tile.page.width, tile.page.height);
    part.fill(0xFFFFFFFFu);
    if (!tile.picture.empty()) {
      const int dx = page.picture.x + tile.picture.x - tile.page.x;
      const int dy = page.picture.y + tile.picture.y - tile.page.y;
      for (int y = 0; y < tile.picture.height; ++y)
        for (int x = 0; x < tile.picture.width; ++x)
          part.at(dx + x, dy + y) = resized.at(tile.picture.x + x, tile.picture.y + y);
    }
    const Image stretched = part.width() == tile.width && part.height() == tile.height
                                ? part
                                : Resample(part, tile.width, tile.height, ResampleFilter::Nearest);
    const SheetRect sheet = FitOnSheet(tile.width, tile.height, canvas.Width(), canvas.Height());
    // Enlarged tiles keep every pixel: the cap only ever reduces.
    canvas.Picture(stretched, sheet.x, sheet.y, sheet.x + sheet.width, sheet.y + sheet.height, 1e6);
  }
  return canvas.Finish();
}

}  // namespace tessellora
