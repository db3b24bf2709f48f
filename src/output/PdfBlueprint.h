#pragma once
// The PDF brick blueprint: the printable building plan of a finished brick
// mosaic. One document with a cover (logo, project name, the result picture),
// a summary (project data, a map of the pages, bricks per colour and size),
// one stud page per page of the mosaic (every brick in its colour with its
// colour number, and the page's own count table) and code pages that list the
// colour numbers and the part IDs of the brick sizes.

#include <ctime>
#include <string>

#include "core/ErrorCodes.h"
#include "core/Logbook.h"
#include "core/Progress.h"
#include "core/Prompter.h"
#include "core/Result.h"
#include "output/Blueprint.h"
#include "output/Paper.h"

namespace tessellora {

struct PdfOptions {
  int Paper = kPaperA4;  // a PaperChoice
  bool Landscape = false;
  int StudsPerPage = 32;          // studs across and down on one stud page
  bool LargeFont = false;         // "Large font size in PDF blueprint"
  bool ColoursOnNewPage = false;  // "Print colours on new PDF page"
  bool OpenAfterSaving = false;   // "Open the PDF file after saving"
  std::tm Date{};                 // the date printed (and the document's creation date)
};

// Pages across and down: the smallest counts >= 1 that hold the mosaic at
// studsPerPage studs a page.
struct PageGrid {
  int across = 1;
  int down = 1;
};
PageGrid CalculateMultiplePages(int mosaicWidth, int mosaicHeight, int studsPerPage);
// The pages label: "%d x %d" (across, down).
std::string PagesLabel(const PageGrid& pages);

// What writing the document came to.
struct PdfWritten {
  // The file is in place, or why not: cancelled, or it could not be made or
  // written.
  Status status;
  // Why drawing stopped before the last page; "" when every page was drawn.
  // The pages drawn before the failure are saved all the same.
  std::string drawFailure;
};

// Writes the whole document to a temporary file beside the target and
// renames it over the target, so a failure never leaves half a file. Reports
// one progress step per page and stops when progress is cancelled (nothing
// written, the old file untouched, a failed status).
PdfWritten WritePdfBlueprint(const std::string& file, const BlueprintInputs& in, const PdfOptions& options,
                             Progress& progress);

enum class PdfSaveResult {
  Busy,       // a blueprint was being written: nothing done
  FileInUse,  // the target is in use: warned, nothing written
  Cancelled,  // stopped through progress: nothing written
  Failed,     // the file could not be written: the blueprint's error code logged with the reason
  Saved,
};

struct PdfOutcome {
  PdfSaveResult result = PdfSaveResult::Busy;
  // Saved with OpenAfterSaving: the caller opens the file with the system's
  // viewer (and logs errorCode when that fails). Otherwise the success
  // message was shown.
  bool openFile = false;
  // The blueprint's code for a failure to write or open the file:
  // errors::kMinisteckPdf for a Ministeck table, else errors::kPdfBlueprint.
  std::string errorCode = errors::kPdfBlueprint;
  // A failure while drawing: the pages drawn so far were saved; the caller
  // passes this on to the general error report.
  std::string drawFailure;
  std::string error;       // why it was not saved, for a log or a terminal
  std::string loggedCode;  // the code written to the logbook, "" for none
};

// The "Save PDF" command once the file is chosen: the busy guard, the
// file-in-use warning, writing (the Ministeck blueprint for a Ministeck table,
// the brick blueprint otherwise), and the final message or log line. pdfBusy
// is set while writing and always cleared at the end.
PdfOutcome SavePdfBlueprint(const std::string& file, const BlueprintInputs& in, const PdfOptions& options,
                            Prompter& prompter, Progress& progress, Logbook& log, bool& pdfBusy);

}  // namespace tessellora
