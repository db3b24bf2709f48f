#include "app/CreateMosaic.h"

#include <cmath>

#include "app/AddColours.h"
#include "app/Sizes.h"
#include "core/ErrorCodes.h"
#include "core/Files.h"
#include "core/Numbers.h"
#include "engine/ColourLimiting.h"
#include "engine/ResampleAndMatch.h"
#include "engine/SourcePreparation.h"
#include "imaging/Imaging.h"
#include "lang/TextKeys.h"
#include "layout/BrickFitting.h"
#include "layout/Duplo.h"
#include "layout/Ministeck.h"
#include "layout/Pegboard.h"
#include "output/MosaicPictures.h"
#include "render/Renderer.h"

namespace tessellora {

int PixelsPerStud(int width, int height, double requested) {
  const int side = std::max(width, height);
  if (side >= 257) return Round(6221.0 * std::pow(static_cast<double>(side), -0.972));
  return std::clamp(Round(requested), 1, kMaxPixelsPerStud);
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

// One pixel per stud in the colour of the brick that covers it (white where
// none does): the matched picture of a project restored without its source.
Image LayoutPicture(const LayoutGrid& layout, const ColourTable& table) {
  Image picture(layout.Width(), layout.Height(), DisplayValue(255, 255, 255));
  for (int y = 0; y < layout.Height(); ++y) {
    for (int x = 0; x < layout.Width(); ++x) {
      const LayoutCell& cell = layout(x, y);
      if (cell.across <= 0 || cell.down <= 0 || cell.colour < 0 || cell.colour >= table.ColourCount) continue;
      const uint32_t value = table.ColourValues[static_cast<size_t>(cell.colour)];
      for (int v = y; v < std::min(layout.Height(), y + cell.down); ++v)
        for (int u = x; u < std::min(layout.Width(), x + cell.across); ++u) picture.at(u, v) = value;
    }
  }
  return picture;
}

// Cells the picture leaves see-through: the picked key colour in the
// adjusted picture, or the picture's own alpha. Empty when transparency is
// not applied.
Image SourceMask(const ApplicationState& app, const SourcePicture& source, int width, int height) {
  if (!app.session.ApplyTransparency || source.picture.empty()) return {};
  const MosaicSettings& settings = app.settings;
  const std::optional<Image> keyed = settings.KeyColour >= 0
                                         ? KeyedPicture(AdjustedPicture(source.picture, settings), settings)
                                         : std::nullopt;
  return TransparencyMask(keyed ? *keyed : source.picture, width, height, settings, app.session.Selection);
}

MinisteckOptions MinisteckOptionsOf(const MosaicSettings& s) {
  MinisteckOptions o;
  o.MinimiseSingles = s.Use1x1;
  o.OptimiseCost = s.OptimizeMini;
  o.UseLShapes = s.UseLShape;
  o.SetPrice = s.SetPrice;
  o.StripPrice = s.StripPrice;
  o.Seed = s.MinisteckSeed;
  return o;
}

void KeepMinisteckPrice(MosaicSession& s, const MinisteckPrice& price) {
  s.MinisteckSets = price.Sets;
  s.MinisteckStrips = price.Strips;
  s.MinisteckCost = price.Cost;
}

// The Ministeck layout of the matched picture; false after a cancel. The
// result is drawn afterwards from the finished layout, as a reopened project
// draws it, so that both look the same to the pixel.
bool LayOutMinisteckMosaic(ApplicationState& app, const Image& matched, const Image& mask,
                           Progress& progress) {
  MosaicSession& s = app.session;
  ColourTable& t = app.table;
  const MinisteckResult laid = LayOutMinisteck(MinisteckColours(matched, t, mask), t, s.Layout,
                                               MinisteckOptionsOf(app.settings), progress);
  s.TotalCost = laid.TotalCost;
  s.MinisteckSeed = laid.Seed;
  if (laid.completed) KeepMinisteckPrice(s, laid.price);
  return laid.completed;
}

// Counts, fits (or restores) and renders; false after a cancel.
bool FitAndRender(ApplicationState& app, const SourcePicture& source, const Image& matched,
                  Progress& progress, const CreateHooks& hooks, bool doubleDuplo, DuploHalving* halving) {
  MosaicSession& s = app.session;
  ColourTable& t = app.table;
  const bool ministeck = t.LibraryName == Library::Ministeck;
  s.MinisteckSets.clear();
  s.MinisteckStrips.clear();
  s.MinisteckCost = 0.0f;
  s.MinisteckSeed = 0;
  const bool restoring = s.Restoring && s.SavedLayout.Width() == matched.width() * (doubleDuplo ? 2 : 1) &&
                         s.SavedLayout.Height() == matched.height() * (doubleDuplo ? 2 : 1);
  if (restoring) {
    if (halving) halving->Restore();
    s.TotalCost = RestoreSavedLayout(s.SavedLayout, t, s.Layout);
    if (ministeck) {
      CountMinisteckPieces(s.Layout, t);
      KeepMinisteckPrice(s, PriceMinisteck(t, app.settings.SetPrice, app.settings.StripPrice));
    }
  } else if (ministeck) {
    progress.SetLabel(app.texts.Iact(iact::FittingBricks));
    // See-through cells get no piece.
    const Image mask = SourceMask(app, source, matched.width(), matched.height());
    if (!LayOutMinisteckMosaic(app, matched, mask, progress)) return false;
  } else {
    progress.SetLabel(app.texts.Iact(iact::FittingBricks));
    const std::vector<int> cells = CountCellsPerColour(matched, t, progress);
    if (progress.Cancelled()) return false;
    const FitResult fit =
        FitLegoBricks(matched, cells, t, s.Layout, FitOptions{app.settings.Sideways}, progress);
    if (!fit.completed) return false;
    s.TotalCost = fit.TotalCost;
    // Cells the picture leaves see-through get no brick (a DUPLO layout at
    // its half size, before it is doubled).
    const Image mask = SourceMask(app, source, s.Layout.Width(), s.Layout.Height());
    if (!mask.empty()) s.TotalCost = ApplyTransparencyMask(mask, t, s.Layout);
    if (doubleDuplo) {
      s.Layout = DoubleDuploLayout(s.Layout);
      if (halving) halving->Restore();
      s.TotalCost = TotalCost(s.Layout, t);
    }
  }
  s.MosaicWidth = s.Layout.Width();
  s.MosaicHeight = s.Layout.Height();

  progress.SetLabel(app.texts.Iact(iact::DrawingMosaic));
  RenderOptions options = RenderOptionsOf(app);
  options.progress = &progress;
  s.Result = RenderMosaic(s.Layout, t, options);
  if (progress.Cancelled()) return false;
  if (!restoring && hooks.AnimationHandOver) hooks.AnimationHandOver(AnimationHandOver(s.Result));
  if (!app.settings.Sideways) {
    BuilderScale builder;
    RenderStuds(s.Result, s.Layout, options, builder);
  }
  return !progress.Cancelled();
}

// How a path of the command saves its result automatically.
struct AutoSaveKind {
  int jpegQuality;
  const char* failure;  // the log line when a save fails
};
// The finishing of a mosaic, and the DUPLO path, which saves in the best
// JPEG quality.
constexpr AutoSaveKind kFinishSave{90, errors::kAutoSave};
constexpr AutoSaveKind kDuploSave{100, errors::kDuploAutoSave};
constexpr AutoSaveKind kPegboardSave{100, errors::kPegboardAutoSave};

// Saves the result under the result base name in every format switched on;
// a failed save logs the path's code and adds it to the outcome.
void AutoSave(ApplicationState& app, const AutoSaveKind& kind, Logbook& log, CreateOutcome& outcome) {
  const MosaicSettings& s = app.settings;
  MosaicSession& session = app.session;
  if (!s.AutomaticSave || session.SourceFile.empty() || session.Result.empty()) return;
  const std::string base = ResultBaseNameOf(session);
  const struct {
    bool on;
    PictureFormat format;
  } formats[] = {{s.SaveAsJPG, PictureFormat::Jpeg},
                 {s.SaveAsBMP, PictureFormat::Bmp},
                 {s.SaveAsPNG, PictureFormat::Png}};
  for (const auto& [on, format] : formats) {
    if (!on) continue;
    const Result<std::string> saved = SaveMosaicPicture(session.Result, base, format, kind.jpegQuality);
    if (saved) {
      outcome.savedFiles.push_back(*saved);
      session.SavedPicture = *saved;
    } else {
      log.LogMessage(kind.failure);
      outcome.failures.push_back(kind.failure);
      outcome.saveErrors.push_back(saved.error());
    }
  }
}

// The shaped pegboard: every peg of the chosen board, its canvas extended to
// the picture's aspect, takes the nearest ticked colour and is drawn as a
// bead. False after a cancel; a board that cannot be read refuses.
bool MakePegboardMosaic(ApplicationState& app, const SourcePicture& source, Progress& progress,
                        CreateOutcome& outcome) {
  MosaicSession& s = app.session;
  ColourTable& t = app.table;
  const MosaicSettings& settings = app.settings;
  // A board named by its path is read from there, else from the pegboard folder.
  const std::string file = settings.Pegboard.starts_with('/')
                               ? settings.Pegboard
                               : JoinPath(s.folders.PegboardFolder, settings.Pegboard);
  auto board = settings.Pegboard.empty() ? Result<LoadedPicture>(Error{app.texts.Iact(iact::NoPegboard)})
                                         : LoadPicture(file);
  if (!board) {
    outcome.refusal = settings.Pegboard.empty() ? board.error() : file + ": " + board.error();
    return false;
  }
  if (source.picture.empty()) {
    outcome.refusal = app.texts.Iact(iact::OpenPictureFirst);
    return false;
  }
  const char kind = PegboardKindOf(PegboardLabel(FileNameOf(file)));
  const Image extended = ExtendBoardCanvas(board->image, source.picture.width(), source.picture.height());

  progress.SetLabel(app.texts.Iact(iact::FindingColours));
  const Image prepared = ChangesPicture(settings) ? PreparedPicture(source.picture, settings) : Image();
  const Image& working = prepared.empty() ? source.picture : prepared;
  const Image resampled =
      ResampleAndPrepare(working, extended.width(), extended.height(), settings, t, progress, app.log);
  ComputeColourShades(t, Round(settings.BrickDepth), Round(settings.ShadeDepth));
  PegboardMatch match = MatchPegboard(extended, resampled, t, s.TotalCost, progress);
  s.Layout = std::move(match.layout);
  s.Grid = {};
  s.Matched = LayoutPicture(s.Layout, t);
  s.MinisteckSets.clear();
  s.MinisteckStrips.clear();
  s.MinisteckCost = 0.0f;
  if (!match.completed) return false;

  progress.SetLabel(app.texts.Iact(iact::DrawingMosaic));
  s.StudPixels = kPegboardStudPixels;
  s.CellAspect = 1.0f;
  s.Result = RenderPegboard(s.Layout, t, kind, settings.PegSizeCorrection, settings.Show3D);
  s.MosaicWidth = Round(s.Result.width() / static_cast<double>(kPegboardScale));
  s.MosaicHeight = Round(s.Result.height() / static_cast<double>(kPegboardScale));
  s.Cells = BuildBricks(s.Layout);
  s.ColoursUsed = UsageStatistics(t);
  AutoSave(app, kPegboardSave, app.log, outcome);
  return !progress.Cancelled();
}

// "Add colours on the fly": a table of the picture's colours instead of a
// mosaic.
void RunAddColours(ApplicationState& app, const SourcePicture& source, Prompter& prompter, Progress& progress,
                   const CreateHooks& hooks, CreateOutcome& outcome) {
  const AddColoursRun run = AddColoursInsteadOfMosaic(app, source, prompter, progress, hooks.TableRead);
  outcome.addedColours = true;
  outcome.addedColoursTable = run.written.file;
  outcome.addedTableOpened = run.opened;
  // A replacement the user declined is no failure.
  outcome.refusal = run.written.ok() ? run.openError : run.written.exists ? "" : run.written.error;
  if (run.named && !run.written.ok() && !run.written.exists)
    outcome.failures.push_back(errors::kWriteBrickTable);
}

}  // namespace

bool InPegboardMode(const ApplicationState& app) {
  return app.settings.ApplyPegboard && app.table.IsBeads;
}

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
  o.Ministeck = app.table.LibraryName == Library::Ministeck;
  o.Sideways = s.Sideways;
  o.Iterating = app.session.Iterating;
  o.UsePictures = s.UsePictures && s.ApplyMosaic;
  o.TempFolder = app.session.folders.TempFolder;
  return o;
}

std::string EstimatedCostLabelOf(const ApplicationState& app) {
  const MosaicSession& s = app.session;
  if (app.table.LibraryName == Library::Ministeck)
    return MinisteckCostLabel(app.texts, s.MinisteckCost, s.CurrencyCode);
  return EstimatedCostLabel(app.texts, EstimateCost(app.table), s.CurrencyCode);
}

CreateOutcome CreateMosaic(ApplicationState& app, const SourcePicture& source, Prompter& prompter,
                           Progress& progress, const CreateHooks& hooks) {
  CreateOutcome outcome;
  MosaicSession& s = app.session;
  MosaicSettings& settings = app.settings;
  ColourTable& t = app.table;
  if (s.Creating) return outcome;
  // The part categories (DUPLO, plates) come from the catalogue copy unless
  // the caller knows better.
  const PartCategoryLookup categories = hooks.Categories ? hooks.Categories : CategoryLookup(app.catalogue);
  if (settings.Sideways && !CheckSidewaysSet(t, RecogniseBrickKind(t, categories), prompter, app.texts))
    return outcome;
  if (s.AddColoursOnTheFly) {
    RunAddColours(app, source, prompter, progress, hooks, outcome);
    return outcome;
  }
  // Nothing to match against: every stud would stay without a colour.
  if (t.ActiveCount() == 0) {
    outcome.refusal = app.texts.Iact(iact::NoActiveColour);
    return outcome;
  }

  CreatingGuard creating(s);
  outcome.started = true;
  s.Quality = {};
  const int activeBefore = t.ActiveCount();
  s.NotCancelled = true;
  progress.Reset();
  // A reopened project is drawn from its saved layout.
  if (InPegboardMode(app) && !s.Restoring) {
    const bool ok = MakePegboardMosaic(app, source, progress, outcome);
    if (!outcome.refusal.empty()) {
      outcome.started = false;
      return outcome;
    }
    outcome.layoutComplete = ok;
    outcome.costLabel = EstimatedCostLabelOf(app);
    outcome.completed = ok;
    s.MosaicDone = true;
    s.MosaicComplete = ok;
    return outcome;
  }

  // Brick kind, exclusions, sizes. The kind may widen the mosaic and it sets
  // the proportions of a wall's cells: the automatic height follows both, by
  // the same rule as when the size changes.
  const double widthAsSet = settings.Width;
  s.Kind = SetUpBrickKind(t, categories, settings.AutoVerSize, settings.Width, prompter, app.texts);
  t.BrickExcluded.Fill(0);
  const float aspect = WallCellAspect(settings.Sideways, s.Kind);
  if ((aspect != s.CellAspect || settings.Width != widthAsSet) && settings.AutoVerSize && !s.Restoring) {
    s.CellAspect = aspect;
    SetAutomaticSize(settings, s);
  }
  s.CellAspect = aspect;
  s.MosaicWidth = std::clamp(Round(settings.Width), 1, kMaxMosaicSide);
  s.MosaicHeight = std::clamp(Round(settings.Height), 1, kMaxMosaicSide);
  s.StudPixels = PixelsPerStud(s.MosaicWidth, s.MosaicHeight, settings.SizeMultiplier);
  s.MosaicDone = false;
  s.MosaicComplete = false;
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

  // A project opened without its picture is drawn from its saved layout.
  const bool fromLayoutOnly = s.Restoring && source.picture.empty() && s.SavedLayout.Width() > 0;

  bool ok = true;
  if (fromLayoutOnly) {
    s.Matched = LayoutPicture(s.SavedLayout, t);
    s.Grid = {};
    ok = FitAndRender(app, source, s.Matched, progress, hooks, false, halving ? &*halving : nullptr);
  } else {
    // A wall's shapes lie across from matching to the end of the fitting; the
    // DUPLO path neither turns shapes nor limits colours.
    const SidewaysShapes sideways(t, settings.Sideways && !duplo);
    progress.SetLabel(app.texts.Iact(iact::FindingColours));
    MatchRequest request;
    request.width = width;
    request.height = height;
    request.settings = &settings;
    request.selection = &s.Selection;
    // The limiting rounds below match again from this match's kept work.
    MatchReuse reuse;
    request.reuse = &reuse;
    // The picture as the source page prepares it: colour weights, contrast,
    // saturation and the photo filter.
    const Image prepared = ChangesPicture(settings) ? PreparedPicture(source.picture, settings) : Image();
    const Image& working = prepared.empty() ? source.picture : prepared;
    MatchResult match = ResampleAndMatch(working, t, request, progress, app.log);
    s.SourcePrepared = match.sourcePrepared;
    ok = match.completed;
    if (ok && !duplo && (settings.Iterate || settings.UseLimit > 0)) {
      LimitSteps steps;
      steps.CountAndFit = [&] {
        if (t.LibraryName == Library::Ministeck) {
          LayOutMinisteckMosaic(app, match.matched, Image(), progress);
          return;
        }
        const std::vector<int> cells = CountCellsPerColour(match.matched, t, progress);
        if (!progress.Cancelled())
          FitLegoBricks(match.matched, cells, t, s.Layout, FitOptions{settings.Sideways}, progress);
      };
      steps.Rematch = [&] {
        if (!progress.Cancelled()) match = ResampleAndMatch(working, t, request, progress, app.log);
      };
      steps.ShowUsed = hooks.ShowColoursUsed;
      LimitColours(t, settings, s.Iterating, steps);
    }
    ok = ok && progress.NotCancelled();
    if (ok) {
      s.Matched = std::move(match.matched);
      s.Grid = std::move(match.grid);
      s.Quality = MeasureMatchQuality(reuse.Resampled(), s.Matched, t);
      ok = FitAndRender(app, source, s.Matched, progress, hooks, duplo, halving ? &*halving : nullptr);
    }
  }
  if (halving) halving->Restore();

  if (ok) {
    s.ColoursUsed = UsageStatistics(t);
    outcome.coloursSwitchedOff = std::max(0, activeBefore - t.ActiveCount());
    if (IsBrickTable(t))
      outcome.layoutComplete = CheckLayoutComplete(s.Layout, s.ApplyTransparency, prompter, app.texts);
    else
      outcome.layoutComplete = true;
    s.Cells = BuildBricks(s.Layout);
    settings.Width = s.MosaicWidth;
    settings.Height = s.MosaicHeight;
    AutoSave(app, duplo ? kDuploSave : kFinishSave, app.log, outcome);
    outcome.builderOffered =
        BuilderOffered(hooks.BuilderMax, ImageMB(s.MosaicWidth, s.MosaicHeight, s.StudPixels), s.ColoursUsed);
  }
  outcome.costLabel = EstimatedCostLabelOf(app);
  outcome.completed = ok;
  s.MosaicDone = true;  // also after a cancel: the partial result stands
  s.MosaicComplete = ok;
  s.SourcePrepared = false;
  return outcome;
}

}  // namespace tessellora
