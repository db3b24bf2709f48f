#pragma once
// The Builder's commands on the application's state: the references its
// model works on, opening it (the stud pictures written, the layers built)
// and saving its layers as a Photoshop file.

#include <string>

#include "app/ApplicationState.h"
#include "builder/BuilderModel.h"
#include "core/Progress.h"
#include "core/Result.h"

namespace tessellora {

// The session's table, layout, cell map, TotalCost, result picture and
// logbook, with the drawing options of the last mosaic and the Builder's
// cell size for it.
BuilderTarget BuilderTargetOf(ApplicationState& app);

// ShowBuilder's building of the layers: writes the Builder's stud pictures
// into the temporary folder (WriteBuilderStudPictures; a failure there is
// logged and the layers are made anyway), then CreateMinisteckLayers for a
// Ministeck mosaic, else CreateLayers. An error when no mosaic exists, one
// is being made, the flavour is not yet handled (picture bricks) or the
// building failed or was cancelled.
Result<BuilderLayers> OpenBuilderLayers(ApplicationState& app, Progress& progress);

// SaveToPSD of the layers to `file`; a failure logs errors::kSaveLayers
// ("Error E008") and returns the error naming the file and the cause.
Status SaveBuilderLayers(ApplicationState& app, const BuilderLayers& layers, const std::string& file);

}  // namespace tessellora
