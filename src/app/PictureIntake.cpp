#include "app/PictureIntake.h"

#include "app/ProjectCommands.h"
#include "core/Files.h"
#include "core/Numbers.h"
#include "imaging/Imaging.h"

namespace tessellora {

Status LoadPicture(ApplicationState& app, const SizeInputs& sizes) {
  MosaicSession& s = app.session;
  if (!FileExists(s.SourceFile)) return Error{"The picture " + s.SourceFile + " does not exist."};
  auto loaded = LoadSourcePicture(s.SourceFile, app.settings.Rotate);
  if (!loaded) return Error{loaded.error()};
  s.Source = std::move(*loaded);
  s.SourceWidth = s.Source.SourceWidth;
  s.SourceHeight = s.Source.SourceHeight;
  s.Thumbnail = Resample(s.Source.picture, 300, 300, ResampleFilter::Linear);
  s.ApplyTransparency = s.Source.hasAlpha;
  s.Selection = {};
  if (!s.Restoring) {
    s.MosaicWidth = Round(app.settings.Width);
    s.MosaicHeight = AutomaticHeight(s.SourceWidth, s.SourceHeight, s.MosaicWidth, s.CellAspect);
    app.settings.Height = s.MosaicHeight;
    app.settings.AutoVerSize = true;
  }
  if (!s.Restoring) SizeChange(app.settings, s, app.table, sizes, app.texts);
  return {};
}

void ResetColours(ApplicationState& app) {
  if (app.session.Creating) return;
  for (size_t c = 0; c < app.table.Active.size(); ++c)
    app.table.Active[c] = c < app.table.ColourKept.size() && app.table.ColourKept[c] == 1 ? 1 : 0;
  if (!app.settings.ApplyMosaic) app.settings.UsePictures = false;
}

void SetSidewaysMosaic(ApplicationState& app, bool on, const PartCategoryLookup& categories) {
  MosaicSettings& s = app.settings;
  s.Sideways = on;
  app.session.CellAspect =
      WallCellAspect(on, RecogniseBrickKind(app.table, categories ? categories : CategoryLookup(app.catalogue)));
  if (on) {
    s.UsePictures = false;
    s.AutoVerSize = true;
  }
}

CreateOutcome OpenProject(ApplicationState& app, const std::string& file, Prompter& prompter,
                          Progress& progress, const CreateHooks& hooks) {
  MosaicSession& s = app.session;
  CreateOutcome outcome;
  if (const Status read = ReadProject(app, file, prompter); !read) {
    app.log.LogMessage(read.error());
    return outcome;
  }
  // The project's sizes stay: the picture is loaded as during a restore,
  // then the size change runs once.
  s.Restoring = true;
  if (FileExists(s.SourceFile)) {
    // A picture that cannot be read leaves the current one, as a missing one does.
    if (const Status loaded = LoadPicture(app, SizeInputs{}); !loaded) app.log.LogMessage(loaded.error());
  }
  s.Restoring = false;
  SizeChange(app.settings, s, app.table, SizeInputs{}, app.texts);
  s.Restoring = true;
  outcome = CreateMosaic(app, s.Source, prompter, progress, hooks);
  s.Restoring = false;
  return outcome;
}

}  // namespace tessellora
