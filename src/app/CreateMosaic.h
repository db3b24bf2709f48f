#pragma once
// The create-mosaic command: one function that the window and the command
// line both call. It runs the steps in their order (brick-kind set-up,
// matching, limiting, fitting, rendering, statistics) on the application's
// state, honours the cancel flag between and inside the steps, and skips
// every later step after a cancel.

#include <functional>
#include <string>
#include <vector>

#include "app/ApplicationState.h"
#include "app/SourcePicture.h"
#include "core/Progress.h"
#include "core/Prompter.h"
#include "layout/BrickKind.h"
#include "render/Renderer.h"

namespace tessellora {

struct CreateHooks {
  // Catalogue categories of part IDs ("Duplo", "Plate"); none: those of the
  // application's catalogue copy.
  PartCategoryLookup Categories;
  // "Amount of colours used" while colour limiting runs its rounds.
  std::function<void(int used)> ShowColoursUsed;
  // The builder's budget: it is offered while the picture's MB times the
  // colours used stay below it.
  int BuilderMax = 1200;
  // The 300 x 300 copy of the result for the brick animation.
  std::function<void(const Image&)> AnimationHandOver;
  // How a table written by "Add colours on the fly" is read when the user
  // opens it.
  DatasetHooks TableRead;
};

struct CreateOutcome {
  bool started = false;    // false when refused: already creating, no colour ticked, or a wall was declined
  std::string refusal;     // why it was refused, when no question the user answered says it
  bool completed = false;  // every step ran; false after a cancel
  bool layoutComplete = false;
  std::vector<std::string> savedFiles;  // results saved automatically
  std::vector<std::string> failures;    // the error codes logged (errors::kAutoSave, ...)
  std::vector<std::string> saveErrors;  // why automatic saves failed, each naming its file
  bool builderOffered = false;
  std::string costLabel;  // "Est. Cost: 12 EUR"
  // Colours that were ticked before and are not now: after a creation only
  // the colours the mosaic uses stay ticked ("Use all colours again" undoes it).
  int coloursSwitchedOff = 0;
  // "Add colours on the fly" ran instead of a mosaic (started stays false):
  // the table it wrote ("" when no name was given or it failed; the reason
  // is the refusal) and whether the user opened it as the current table.
  bool addedColours = false;
  std::string addedColoursTable;
  bool addedTableOpened = false;
};

// "Apply pegboard" with a beads table: the mosaic takes the shape of the
// chosen pegboard instead of being matched and fitted; the Builder and the
// spreadsheet are not offered for it.
bool InPegboardMode(const ApplicationState& app);

// The pixels per stud for a mosaic of width x height studs: the requested
// value up to 60 below 257 studs, and Round(6221 x max(W, H)^-0.972) from
// 257 studs on (large pictures stay within memory).
int PixelsPerStud(int width, int height, double requested);

// How the result picture of the session's mosaic is drawn: the sizes, the
// 3D and display choices, the kind of set.
RenderOptions RenderOptionsOf(const ApplicationState& app);

// The main window's estimate label after a mosaic: the bricks' cost, or a
// Ministeck layout's sets and strips.
std::string EstimatedCostLabelOf(const ApplicationState& app);

// Makes the mosaic of `source` with the application's settings and table.
// Results land in app.session (Matched, Grid, Layout, Cells, Result,
// TotalCost, ColoursUsed, MosaicDone). While app.session.Restoring is set the
// saved layout is restored instead of fitting anew.
CreateOutcome CreateMosaic(ApplicationState& app, const SourcePicture& source, Prompter& prompter,
                           Progress& progress, const CreateHooks& hooks = {});

}  // namespace tessellora
