#include "output/ui/PosterPrinting.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace tessellora {

namespace {

QPageSize PageSizeOf(int paper) {
  switch (paper) {
    case kPaperA3:
      return QPageSize(QPageSize::A3);
    case kPaperLetter:
      return QPageSize(QPageSize::Letter);
    case kPaperLegal:
      return QPageSize(QPageSize::Legal);
    default:
      return QPageSize(QPageSize::A4);
  }
}

QRect PrintableRect(const QPrinter& printer) {
  return printer.pageLayout().paintRectPixels(printer.resolution());
}

}  // namespace

PosterRequest PosterRequestOf(const PrintChoices& choices) {
  PosterRequest request;
  request.across = choices.across;
  request.down = choices.down;
  request.paper = choices.paper;
  request.landscape = choices.landscape;
  request.centre = choices.centre;
  request.zoom = choices.Zoom();
  return request;
}

void PreparePrinter(QPrinter& printer, const PrintChoices& choices) {
  printer.setDocName(QStringLiteral("Tessellora Print"));
  printer.setPageSize(PageSizeOf(choices.paper));
  printer.setPageOrientation(choices.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool PrintPoster(QPrinter& printer, const Image& result, const PrintChoices& choices) {
  if (result.empty()) return false;
  // The page picture takes the shape of the printable page as the dialog
  // left it; only then are the sheets of an unequal poster turned.
  const QRect page = PrintableRect(printer);
  if (page.isEmpty()) return false;
  if (choices.across != choices.down)
    printer.setPageOrientation(PosterLandscape(choices.landscape, choices.across, choices.down)
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
  const PageLayout layout = LayOutPage(page.width(), page.height(), result.width(), result.height(),
                                       choices.centre, choices.Zoom());
  const Image picture = PosterPicture(result, layout);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRect sheet = PrintableRect(printer);
  bool first = true;
  for (const PosterTile& tile : PosterTiles(layout, choices.across, choices.down)) {
    if (!first && !printer.newPage()) return false;
    first = false;
    const Image tilePicture = PosterSheetPicture(picture, layout, tile);
    const QImage image(reinterpret_cast<const uchar*>(tilePicture.data()), tilePicture.width(),
                       tilePicture.height(), tilePicture.strideBytes(), QImage::Format_ARGB32);
    const SheetRect place = FitOnSheet(tile.width, tile.height, sheet.width(), sheet.height());
    // Enlarged without smoothing: every stud stays a sharp block.
    painter.drawImage(QRectF(place.x, place.y, place.width, place.height), image);
  }
  return painter.end();
}

}  // namespace tessellora
