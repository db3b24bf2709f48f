#pragma once
// The page arithmetic of the pegboard blueprint, for the module and its
// tests. Lengths are in page units of 1/g inch, g being the document's
// resolution; a font size n draws characters n x 96 / 72 units high.

namespace tessellora {

struct PegboardPageSetup {
  int paperWidth = 0;  // points
  int paperHeight = 0;
  int resolution = 300;     // g, page units per inch
  double pageWidth = 0.0;   // paperWidth x g / 72
  double pageHeight = 0.0;  // paperHeight x g / 72
  int fontSize = 0;         // f, of the header and the footers
  int left = 50;
  int top = 0;
  // The board page: units per board pixel, bead radius and number size.
  double boardScale = 0.0;
  int boardRadius = 0;
  int numberSize = 0;
  // The print-size page: the bead radius at 300 / 72 units per board pixel.
  double printRadius = 0.0;
  int footerY = 0;
  // The colour list: row height h, margin m, column width, left edge and
  // font size.
  int rowHeight = 0;
  int listMargin = 0;
  int columnWidth = 0;
  int listLeft = 200;
  int listFontSize = 0;
};

// Units per board pixel on the print-size page.
inline constexpr double kPegboardPrintScale = 300.0 / 72.0;

// The sizes for a board of boardWidth x boardHeight pixels of the given kind
// ('1', '5', '2'; any other gives bead radii and number size 0) on A4
// (metric) or Letter, portrait. The resolution grows with the board's
// height so that the print-size page holds it.
PegboardPageSetup PegboardSetup(int boardWidth, int boardHeight, char kind, bool metric);

// The colour list runs round(colours / 2) + 1 rows (halves to even); the
// total stands on the row after them.
int PegboardTotalRow(int colours);

}  // namespace tessellora
