// The Builder on the application's state: its target, opening its layers
// and saving them.

#include "app/BuilderCommands.h"

#include "app/CreateMosaic.h"
#include "builder/PsdWriter.h"
#include "core/ErrorCodes.h"
#include "render/Renderer.h"

namespace tessellora {

namespace {

BuilderFlavour FlavourOf(const ApplicationState& app) {
  if (app.settings.UsePictures && app.settings.ApplyMosaic) return BuilderFlavour::Pictures;
  if (app.table.LibraryName != Library::Lego) return BuilderFlavour::Ministeck;
  return BuilderFlavour::Bricks;
}

}  // namespace

BuilderTarget BuilderTargetOf(ApplicationState& app) {
  MosaicSession& s = app.session;
  BuilderTarget target{app.table,
                       s.Layout,
                       s.Cells,
                       s.TotalCost,
                       s.Result,
                       app.log,
                       RenderOptionsOf(app),  // as the result was drawn
                       BuilderCellSize(s.StudPixels, s.CellAspect),
                       FlavourOf(app),
                       s.CurrencyCode};
  return target;
}

Result<BuilderLayers> OpenBuilderLayers(ApplicationState& app, Progress& progress) {
  MosaicSession& s = app.session;
  if (s.Creating) return Error{"A mosaic is being made."};
  if (!s.MosaicDone || s.Layout.Width() <= 0 || s.Layout.Height() <= 0)
    return Error{"There is no mosaic to build."};
  BuilderTarget target = BuilderTargetOf(app);
  if (!target.render.TempFolder.empty()) {
    BuilderScale scale;
    WriteBuilderStudPictures(s.Layout, target.render, scale, app.log);
  }
  if (target.flavour == BuilderFlavour::Ministeck) return CreateMinisteckLayers(target, progress);
  return CreateLayers(target, progress);
}

Status SaveBuilderLayers(ApplicationState& app, const BuilderLayers& layers, const std::string& file) {
  Status saved = SaveToPSD(file, layers);
  if (!saved) app.log.LogMessage(std::string(errors::kSaveLayers) + ": " + saved.error());
  return saved;
}

}  // namespace tessellora
