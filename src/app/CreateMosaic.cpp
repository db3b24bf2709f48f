#include "app/CreateMosaic.h"

#include <cmath>

#include "app/Sizes.h"
#include "core/Numbers.h"
#include "engine/ColourLimiting.h"
#include "engine/ResampleAndMatch.h"
#include "imaging/Imaging.h"
#include "lang/TextKeys.h"
#include "layout/BrickFitting.h"
#include "layout/Duplo.h"
#include "render/Renderer.h"

namespace tessellora {

int PixelsPerStud(int width, int height, double requested) {
  const int side = std::max(width, height);
  if (side >= 257) return Round(6221.0 * std::pow(static_cast<double>(side), -0.972));
  return std::clamp(Round(requested), 1, 60);
}

namespace {

// Clears the session's busy flag whatever way the command ends.
struct CreatingGuard {
  explicit CreatingGuard(MosaicSession& s) : session(s) { session.Creating = true; }
  ~CreatingGuard() {
    session.Creating = false;
    session.NotCancelled = true;
  }
  MosaicSession& session;
};

RenderOptions RenderOptionsOf(const ApplicationState& app) {
  const MosaicSettings& s = app.settings;
  RenderOptions o;
  o.StudPixels = app.session.StudPixels;
  o.CellAspect = app.session.CellAspect;
  o.Show3D = s.Show3D;
  o.Display = s.Display;
  o.ShowOrigBead = s.ShowOrigBead;
  o.IsBeads = app.table.IsBeads;
  o.IsDuplo = app.session.Kind.IsDuplo;
  o.Ministeck = app.table.LibraryName == "Ministeck";
  o.Sideways = s.Sideways;
  o.Iterating = app.session.Iterating;
  o.UsePictures = s.UsePictures && s.ApplyMosaic;
  o.TempFolder = app.session.folders.TempFolder;
  return o;
}

// Counts, fits (or restores) and renders; false after a cancel.
bool FitAndRender(ApplicationState& app, const SourcePicture& source, const Image& matched,
                  Progress& progress, const CreateHooks& hooks, bool doubleDuplo, DuploHalving* halving) {
  MosaicSession& s = app.session;
  ColourTable& t = app.table;
  const bool restoring = s.Restoring && s.SavedLayout.Width() == matched.width() * (doubleDuplo ? 2 : 1) &&
                         s.SavedLayout.Height() == matched.height() * (doubleDuplo ? 2 : 1);
  if (restoring) {
    if (halving) halving->Restore();
    s.TotalCost = RestoreSavedLayout(s.SavedLayout, t, s.Layout);
  } else {
    progress.SetLabel(app.texts.Iact(iact::FittingBricks));
    const std::vector<int> cells = CountCellsPerColour(matched, t, progress);
    if (progress.Cancelled()) return false;
    const FitResult fit =
        FitLegoBricks(matched, cells, t, s.Layout, FitOptions{app.settings.Sideways}, progress);
    if (!fit.completed) return false;
    s.TotalCost = fit.TotalCost;
    if (doubleDuplo) {
      s.Layout = DoubleDuploLayout(s.Layout);
      if (halving) halving->Restore();
      s.TotalCost = TotalCost(s.Layout, t);
    }
  }
  s.MosaicWidth = s.Layout.Width();
  s.MosaicHeight = s.Layout.Height();
  // Cells the picture leaves see-through get no brick.
  if (s.ApplyTransparency && !restoring && !doubleDuplo) {
    const Image mask =
        TransparencyMask(source.picture, s.MosaicWidth, s.MosaicHeight, app.settings, s.Selection);
    s.TotalCost = ApplyTransparencyMask(mask, t, s.Layout);
  }

  progress.SetLabel(app.texts.Iact(iact::DrawingMosaic));
  const RenderOptions options = RenderOptionsOf(app);
  s.Result = RenderMosaic(s.Layout, t, options);
  if (!restoring && hooks.AnimationHandOver) hooks.AnimationHandOver(AnimationHandOver(s.Result));
  if (!app.settings.Sideways) {
    BuilderScale builder;
    RenderStuds(s.Result, s.Layout, options, builder, app.log);
  }
  return !progress.Cancelled();
}

// Saves the result beside the source picture in every format switched on
// ("Error E036" when a save fails).
std::vector<std::string> AutoSave(const ApplicationState& app, Logbook& log) {
  std::vector<std::string> saved;
  const MosaicSettings& s = app.settings;
  if (!s.AutomaticSave || app.session.SourceFile.empty() || app.session.Result.empty()) return saved;
  const std::string base = ResultBaseName(app.session.SourceFile);
  const Image& result = app.session.Result;
  const struct {
    bool on;
    const char* extension;
  } formats[] = {{s.SaveAsJPG, ".jpg"}, {s.SaveAsBMP, ".bmp"}, {s.SaveAsPNG, ".png"}};
  for (const auto& format : formats) {
    if (!format.on) continue;
    const std::string file = base + format.extension;
    const Status status = format.extension[1] == 'j'   ? SaveJpeg(result, file, 90)
                          : format.extension[1] == 'b' ? SaveBmp(result, file)
                                                       : SavePng(result, file);
    if (status) {
      saved.push_back(file);
    } else {
      log.LogMessage("Error E036");
    }
  }
  return saved;
}

}  // namespace

CreateOutcome CreateMosaic(ApplicationState& app, const SourcePicture& source, Prompter& prompter,
                           Progress& progress, const CreateHooks& hooks) {
  CreateOutcome outcome;
  MosaicSession& s = app.session;
  MosaicSettings& settings = app.settings;
  ColourTable& t = app.table;
  if (s.Creating) return outcome;
  if (settings.Sideways && !CheckSidewaysSet(t, s.Kind, prompter, app.texts)) return outcome;

  CreatingGuard creating(s);
  outcome.started = true;
  s.NotCancelled = true;
  progress.Reset();
  if (hooks.PegboardMode) {
    outcome.completed = hooks.PegboardMode(app, progress);
    s.MosaicDone = true;
    return outcome;
  }

  // Brick kind, exclusions, sizes.
  s.Kind = SetUpBrickKind(t, hooks.Categories, settings.AutoVerSize, settings.Width, prompter, app.texts);
  t.BrickExcluded.Fill(0);
  s.CellAspect = WallCellAspect(settings.Sideways, s.Kind);
  s.MosaicWidth = std::clamp(Round(settings.Width), 1, 1296);
  s.MosaicHeight = std::clamp(Round(settings.Height), 1, 1296);
  s.StudPixels = PixelsPerStud(s.MosaicWidth, s.MosaicHeight, settings.SizeMultiplier);
  s.MosaicDone = false;
  ComputeColourShades(t, Round(settings.BrickDepth), Round(settings.ShadeDepth));

  const bool duplo = s.Kind.EvenBrickSet && s.Kind.IsDuplo;
  std::optional<DuploHalving> halving;
  int width = s.MosaicWidth;
  int height = s.MosaicHeight;
  if (duplo) {
    // DUPLO sets are matched and fitted at half size with halved shapes.
    halving.emplace(t);
    width = DuploHalfWidth(width);
    height = DuploHalfHeight(width, source.SourceWidth, source.SourceHeight, s.CellAspect);
    settings.AutoVerSize = false;
  }

  bool ok = true;
  if (settings.Sideways) TurnShapesSideways(t, 0);
  {
    progress.SetLabel(app.texts.Iact(iact::FindingColours));
    MatchRequest request;
    request.width = width;
    request.height = height;
    request.settings = &settings;
    request.selection = &s.Selection;
    MatchResult match = ResampleAndMatch(source.picture, t, request, progress, app.log);
    s.SourcePrepared = match.sourcePrepared;
    ok = match.completed;
    if (ok && (settings.Iterate || settings.UseLimit > 0)) {
      LimitSteps steps;
      steps.CountAndFit = [&] {
        const std::vector<int> cells = CountCellsPerColour(match.matched, t, progress);
        if (!progress.Cancelled())
          FitLegoBricks(match.matched, cells, t, s.Layout, FitOptions{settings.Sideways}, progress);
      };
      steps.Rematch = [&] {
        if (!progress.Cancelled()) match = ResampleAndMatch(source.picture, t, request, progress, app.log);
      };
      steps.ShowUsed = hooks.ShowColoursUsed;
      LimitColours(t, settings, s.Iterating, steps);
    }
    ok = ok && progress.NotCancelled();
    if (ok) {
      s.Matched = std::move(match.matched);
      s.Grid = std::move(match.grid);
      ok = FitAndRender(app, source, s.Matched, progress, hooks, duplo, halving ? &*halving : nullptr);
    }
  }
  if (settings.Sideways) TurnShapesSideways(t, 1);
  if (halving) halving->Restore();

  if (ok) {
    s.ColoursUsed = UsageStatistics(t);
    if (t.LibraryName == "Lego" && !t.IsBeads)
      outcome.layoutComplete = CheckLayoutComplete(s.Layout, s.ApplyTransparency, prompter, app.texts);
    else
      outcome.layoutComplete = true;
    s.Cells = BuildBricks(s.Layout);
    settings.Width = s.MosaicWidth;
    settings.Height = s.MosaicHeight;
    outcome.savedFiles = AutoSave(app, app.log);
    outcome.builderOffered =
        BuilderOffered(hooks.BuilderMax, ImageMB(s.MosaicWidth, s.MosaicHeight, s.StudPixels), s.ColoursUsed);
  }
  outcome.costLabel = EstimatedCostLabel(app.texts, EstimateCost(t), s.CurrencyCode);
  outcome.completed = ok;
  s.MosaicDone = true;  // also after a cancel: the partial result stands
  s.SourcePrepared = false;
  return outcome;
}

}  // namespace tessellora
