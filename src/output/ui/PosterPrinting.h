#pragma once
// The result picture on a printer: the print options' choices, the printer
// prepared from them, and the page picture cut into sheets and painted one
// tile per sheet. The same layout as the poster PDF of the command line.

#include "core/Image.h"
#include "output/Paper.h"
#include "output/PosterLayout.h"
#include "output/PosterPdf.h"

class QPrinter;

namespace tessellora {

// What the "Print options" window hands to printing.
struct PrintChoices {
  bool landscape = true;    // "Landscape", else "Portrait"
  bool centre = false;      // "Center the picture", else "Page fill"
  int scalePosition = 100;  // s, the scale bar's position
  double fittingScale = 1;  // k, the preview's fitting scale
  int across = 1;           // sheets over width
  int down = 1;             // sheets over height
  int paper = kPaperA4;     // the paper of a PDF and the printer's first page size

  double Zoom() const { return PrintZoom(scalePosition, fittingScale); }
};

// The poster PDF's request for the same choices.
PosterRequest PosterRequestOf(const PrintChoices& choices);

// The job's title "Tessellora Print", the chosen orientation and the paper,
// before the print dialog shows them.
void PreparePrinter(QPrinter& printer, const PrintChoices& choices);

// Prints `result` on the printer the dialog has set up: the page picture is
// laid out on the printable page as it is now, the sheets of an unequal
// poster are turned to suit their tiles, and every tile goes onto a sheet
// of its own, as large as it fits and centred. False when the printer
// cannot start.
bool PrintPoster(QPrinter& printer, const Image& result, const PrintChoices& choices);

}  // namespace tessellora
