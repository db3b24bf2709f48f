#pragma once
// The PDF blueprint of a shaped pegboard mosaic of ironing beads: the board
// with every bead drawn and numbered, the beads alone at print size (to print
// and cut out), and the list of bead colours with their amounts.

#include <ctime>
#include <string>

#include "core/Logbook.h"
#include "core/Progress.h"
#include "core/Prompter.h"
#include "lang/LanguageTexts.h"
#include "output/PdfBlueprint.h"
#include "tables/ColourTable.h"
#include "tables/LayoutGrid.h"

namespace tessellora {

struct PegboardBlueprintInputs {
  // A beads table: one shape, the single bead; BrickUsed(0, colour) counts
  // the beads of a colour.
  const ColourTable* table = nullptr;
  // bw x bh cells, one per pixel of the extended board; a bead cell holds
  // (colour, 1, 1), the others colour -1.
  const LayoutGrid* layout = nullptr;
  const LanguageTexts* texts = nullptr;  // null: the built-in English texts
  char Kind = 0;            // pegboard kind '1', '5', '2' (see layout/Pegboard.h); other: radii 0
  std::string ProjectName;  // the board file's name without folder and extension
  bool Metric = true;       // A4 when true, else Letter
  std::tm Date{};           // the year of the notice and the document's creation date
};

// Writes the three pages to a temporary file renamed over the target, one
// progress step per page. A cancel writes nothing. A failure while drawing
// writes nothing either: the status fails and drawFailure says why.
PdfWritten WritePegboardBlueprint(const std::string& file, const PegboardBlueprintInputs& in,
                                  Progress& progress);

// "Save as PDF file" in pegboard mode once the file is chosen: the busy
// guard, the file-in-use warning, writing, and the outcome. Saved: openFile
// is always set (the caller opens the file; there is no success message).
// A failure to write logs errors::kPegboardPdf with the reason; a failure
// while drawing saves nothing and logs nothing: drawFailure carries it to
// the general error report. pdfBusy is set while writing and always cleared
// at the end.
PdfOutcome SavePegboardPdf(const std::string& file, const PegboardBlueprintInputs& in, Prompter& prompter,
                           Progress& progress, Logbook& log, bool& pdfBusy);

}  // namespace tessellora
