#pragma once
// Opening pictures and projects: loading the source picture with its
// copies, resetting the colours, walls, and reopening a saved project.

#include <string>

#include "app/ApplicationState.h"
#include "app/CreateMosaic.h"
#include "app/Sizes.h"
#include "core/Progress.h"
#include "core/Prompter.h"

namespace tessellora {

// Loads session.SourceFile: rotation, reduction, the thumbnail, the alpha
// flag; unless a project is being restored the height follows the picture
// and the automatic height is switched on; then the size change. When the
// file is missing or cannot be read nothing changes and the error says why.
Status LoadPicture(ApplicationState& app, const SizeInputs& sizes);

// Every colour that belongs to the table becomes active again (not while a
// mosaic is being made). The pictures-for-layout option needs the photo mosaic.
void ResetColours(ApplicationState& app);

// Switching "Bricked like a wall": the cell proportions of the table's kind
// and the automatic height on for a wall; off again: square cells. The
// caller runs the size change, whose automatic height then follows the new
// proportions. A wall is never cropped (its cells are not square), so the
// automatic crop setting is left as the user chose it.
// Without categories, those of the catalogue copy.
void SetSidewaysMosaic(ApplicationState& app, bool on, const PartCategoryLookup& categories = {});

// Open project: reads the project, loads its source picture when it exists
// (otherwise the current picture stays), and makes the mosaic again from the
// saved layout instead of fitting anew. Restoring is clear afterwards.
CreateOutcome OpenProject(ApplicationState& app, const std::string& file, Prompter& prompter,
                          Progress& progress, const CreateHooks& hooks = {});

}  // namespace tessellora
