#pragma once
// The XLSX blueprint: a workbook with the sheet "Colour codes" (bricks and
// costs per active colour with live totals) and the sheet "Brick layout"
// (one cell per stud, every brick a block of cells in its colour).
//
// The workbook is written in constant-memory mode, row by row, so a mosaic
// of any size needs only a few bytes per stud beyond the layout itself.

#include <cstdint>
#include <string>

#include "core/ErrorCodes.h"
#include "core/Logbook.h"
#include "core/Progress.h"
#include "core/Prompter.h"
#include "core/Result.h"
#include "output/Blueprint.h"

namespace tessellora {

// What the cells of the layout sheet show.
enum class XlsxLabel { Sequence, Code, Name };

inline constexpr uint32_t kDefaultXlsxLineColour = 0xD0D7E5;  // RRGGBB

struct XlsxOptions {
  XlsxLabel Label = XlsxLabel::Sequence;
  uint32_t LineColour = kDefaultXlsxLineColour;  // RRGGBB, the outline of the bricks
};

// Writes the blueprint to `file` (through a temporary file beside it, so the
// old file stays untouched on failure or cancel). Progress runs from 10 % to
// 100 % with the label "This may take a minute or more (p%)". Fails with a
// message on a write error and when cancelled (progress.Cancelled()).
Status WriteXlsxBlueprint(const std::string& file, const BlueprintInputs& in, const XlsxOptions& options,
                          Progress& progress);

enum class XlsxSaveResult { Saved, FileInUse, Cancelled, Failed };

struct XlsxOutcome {
  XlsxSaveResult result = XlsxSaveResult::Failed;
  std::string file;   // the name written (extension ".xlsx")
  std::string error;  // why it failed, for a log or a terminal
  // "Open saved spreadsheet" may be enabled for `file`.
  bool openSpreadsheetEnabled = false;
  std::string loggedCode;  // the code written to the logbook, "" for none
};

// The "Save as XLSX file" command after the file dialog: warns once when the
// file is in use (and stops silently when it still is), writes the workbook,
// confirms success or logs errors::kXlsxBlueprint followed by the reason.
XlsxOutcome SaveXlsxBlueprint(const std::string& chosenFile, const BlueprintInputs& in,
                              const XlsxOptions& options, Prompter& prompter, Progress& progress,
                              Logbook& log);

}  // namespace tessellora
