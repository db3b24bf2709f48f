#pragma once
// The PDF blueprint of a Ministeck mosaic: a cover with the picture, a
// summary (project data, a map of the pages, pieces per colour and size with
// the L-shapes and the set-and-strip cost), one piece page per page of the
// mosaic (every piece outlined and numbered, and the page's own table) and a
// code page that lists the colour numbers.

#include <string>

#include "core/Progress.h"
#include "output/Blueprint.h"
#include "output/PdfBlueprint.h"

namespace tessellora {

// The number of pages the Ministeck blueprint has: cover, summary, one page
// per page of the mosaic and the code page.
int MinisteckPageCount(const BlueprintInputs& in, const PdfOptions& options);

// Writes the whole document as WritePdfBlueprint does: to a temporary file
// renamed over the target, one progress step per page; a cancel writes
// nothing, and a failure while drawing saves the pages drawn before it.
// Reads Paper, Landscape, StudsPerPage and Date of the options.
PdfWritten WriteMinisteckPdf(const std::string& file, const BlueprintInputs& in, const PdfOptions& options,
                             Progress& progress);

}  // namespace tessellora
