#pragma once
// The outputs of a finished mosaic bound to the application state: what the
// blueprints read, and their options from the settings.

#include <string>

#include "app/ApplicationState.h"
#include "core/Result.h"
#include "output/Blueprint.h"
#include "output/PdfBlueprint.h"
#include "output/PegboardBlueprint.h"
#include "output/PosterPdf.h"
#include "output/XlsxBlueprint.h"

namespace tessellora {

// The mosaic, the table and the texts the blueprints read. The state must
// outlive the result (it points into it).
BlueprintInputs BlueprintInputsOf(const ApplicationState& app);

// The PDF options of the settings (large font, colours on a new page) with
// A4 portrait, the given studs per page and today's date.
PdfOptions PdfOptionsOf(const ApplicationState& app, int studsPerPage);

// The pegboard mosaic, its board and the texts the beads blueprint reads,
// with today's date; the paper follows the metric switch.
PegboardBlueprintInputs PegboardBlueprintInputsOf(const ApplicationState& app);

// "Save as PDF file" once the file is chosen: the beads blueprint of a
// pegboard mosaic, else the Ministeck or brick blueprint with `options`.
PdfOutcome SaveMosaicPdf(ApplicationState& app, const std::string& file, const PdfOptions& options,
                         Prompter& prompter, Progress& progress, bool& pdfBusy);

// "Save mosaic" once a name is chosen: the format comes from the dialog's
// filter (1-based, see FormatOfSaveFilter), never from the typed extension,
// so "cat.png" saved with "All" writes cat.jpg (JPEG quality 90). The chosen
// name without its extension becomes the result base name and the file the
// saved picture, once the save succeeded. The file written, or an error
// naming it and the cause.
Result<std::string> SaveFinalMosaic(MosaicSession& session, const std::string& chosenName, int filterIndex);

// The spreadsheet's cell label and line colour from the settings.
XlsxOptions XlsxOptionsOf(const ApplicationState& app);

// The index of a paper name ("A4", "A3", "Letter", "Legal"); -1 for another.
int PaperIndex(const std::string& name);

// The result picture printed as a poster into `file` (atomically): the
// file written, or why nothing was.
Result<std::string> SavePosterPdf(const ApplicationState& app, const PosterRequest& request,
                                  const std::string& file);

}  // namespace tessellora
