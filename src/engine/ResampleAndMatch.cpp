#include "engine/ResampleAndMatch.h"

#include <algorithm>
#include <exception>

#include "core/ErrorCodes.h"
#include "core/Numbers.h"
#include "engine/ColourMode.h"
#include "engine/Matching.h"
#include "imaging/Imaging.h"

namespace tessellora {

void SaveSelection(CropSelection& selection, int x1, int y1, int x2, int y2, int mosaicWidth,
                   int mosaicHeight) {
  selection = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
               std::max(y1, y2), mosaicWidth,      mosaicHeight};
}

void ComputeCropSelection(CropSelection& s, int width, int height, int pictureWidth, int pictureHeight) {
  if (width <= 0 || height <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return;
  const double a = pictureWidth;
  const double c = pictureHeight;
  const double aspect = static_cast<double>(width) / height;
  const double drawnAspect = static_cast<double>(s.DrawnWidth) / (s.DrawnHeight == 0 ? 1 : s.DrawnHeight);
  if (s.SelX2 != 0 && aspect == drawnAspect) return;  // the drawn rectangle stays
  if (aspect > a / c) {
    s.SelX1 = 0;
    s.SelX2 = pictureWidth;
    s.SelY1 = Round((c - a * height / width) / 2.0);
    s.SelY2 = Round(c - s.SelY1);
  } else {
    s.SelX1 = Round((a - c * width / height) / 2.0);
    s.SelX2 = Round(a - s.SelX1);
    s.SelY1 = 0;
    s.SelY2 = pictureHeight;
  }
}

Image CropToSelection(const Image& picture, const CropSelection& s) {
  const int x1 = std::clamp(s.SelX1, 0, picture.width());
  const int x2 = std::clamp(s.SelX2, x1, picture.width());
  const int y1 = std::clamp(s.SelY1, 0, picture.height());
  const int y2 = std::clamp(s.SelY2, y1, picture.height());
  if (x2 - x1 <= 0 || y2 - y1 <= 0) return picture;  // nothing sensible to cut to
  Image out(x2 - x1, y2 - y1);
  for (int y = y1; y < y2; ++y) std::copy(picture.row(y) + x1, picture.row(y) + x2, out.row(y - y1));
  return out;
}

namespace {

Image ResampleByMethod(const Image& picture, int width, int height, int method) {
  switch (method) {
    case 1:  // sharp
      return Resample(picture, width, height, ResampleFilter::Nearest);
    case 2:  // balanced
      return Resample(picture, width, height, ResampleFilter::Bicubic);
    case 3:  // smart
      return EdgePreservingResize(picture, width, height);
    default:  // smooth
      return Resample(picture, width, height, ResampleFilter::Linear);
  }
}

// DropAlpha in place: the resampled picture is ours to change.
Image Opaque(Image picture) {
  uint32_t* p = picture.data();
  for (size_t i = 0, n = static_cast<size_t>(picture.width()) * static_cast<size_t>(picture.height()); i < n;
       ++i)
    p[i] |= 0xFF000000u;
  return picture;
}

// Walls keep the whole picture: their cells are not square.
bool CropsToSelection(const MosaicSettings& settings) {
  return !settings.Sideways && settings.AutoCrop;
}

// The colour mode, then (with a colour limit but no iterating) the colours
// reduced to the limit beforehand. A failure of either is logged and
// matching goes on.
struct Preparation {
  bool prepared = false;  // a colour mode prepared the picture
  bool logged = false;    // a failure was logged
};

Preparation PrepareColours(Image& picture, const MosaicSettings& settings, const ColourTable& table,
                           Progress& progress, Logbook& log) {
  Preparation outcome;
  try {
    outcome.prepared =
        ApplyColourMode(picture, settings.ColourMode, settings.DitherMix, table, table.Active, progress);
  } catch (const std::exception&) {
    log.LogMessage(errors::kColourMode);
    outcome.logged = true;
  }
  if (settings.SetLimit && !settings.Iterate) {
    auto reduced =
        QuantiseColours(picture, std::clamp(settings.MaxColours, kMinColourLimit, kMaxColourLimit));
    if (reduced) {
      picture = std::move(*reduced);
    } else {
      log.LogMessage(errors::kColourMode);
      outcome.logged = true;
    }
  }
  return outcome;
}

}  // namespace

struct MatchReuse::Kept {
  // Everything the kept pictures and match were made from: a call that
  // differs in any of it starts afresh.
  struct Key {
    const uint32_t* pixels = nullptr;
    int pictureWidth = 0;
    int pictureHeight = 0;
    int width = 0;
    int height = 0;
    std::array<int, 4> selection{};
    bool autoCrop = false;
    bool sideways = false;
    int resizeMethod = 0;
    int colourMode = 0;
    double ditherMix = 0;
    bool setLimit = false;
    bool iterate = false;
    int maxColours = 0;
    bool useHue = false;
    ColourMetric metric = ColourMetric::Rgb;
    std::vector<Rgb> colours;
    friend bool operator==(const Key&, const Key&) = default;
  };

  Key key;
  Image resampled;  // cut, resized and opaque; empty until made
  // The picture after a colour mode that does not read the table (every mode
  // but dithering) and the reduction, kept when nothing failed.
  std::optional<Image> prepared;
  bool sourcePrepared = false;
  // The last match of `prepared`, before cartoon colours, with the active
  // marks it was made with and its `alone` marks (see RematchAfterSwitchingOff).
  std::optional<MatchOutput> match;
  std::vector<uint8_t> active;
  std::vector<uint8_t> alone;
};

MatchReuse::MatchReuse() : kept_(std::make_unique<Kept>()) {}
MatchReuse::~MatchReuse() = default;

const Image& MatchReuse::Resampled() const {
  return kept_->resampled;
}

namespace {

MatchReuse::Kept::Key KeyOf(const Image& working, int width, int height, const MosaicSettings& settings,
                            const CropSelection& selection, const ColourTable& table) {
  MatchReuse::Kept::Key key;
  key.pixels = working.data();
  key.pictureWidth = working.width();
  key.pictureHeight = working.height();
  key.width = width;
  key.height = height;
  key.selection = {selection.SelX1, selection.SelY1, selection.SelX2, selection.SelY2};
  key.autoCrop = settings.AutoCrop;
  key.sideways = settings.Sideways;
  key.resizeMethod = settings.ResizeMethod;
  key.colourMode = settings.ColourMode;
  key.ditherMix = settings.DitherMix;
  key.setLimit = settings.SetLimit;
  key.iterate = settings.Iterate;
  key.maxColours = settings.MaxColours;
  key.useHue = settings.UseHue;
  key.metric = settings.Metric;
  const auto colours = static_cast<size_t>(std::max(0, table.ColourCount));
  key.colours.assign(
      table.ColourRGB.begin(),
      table.ColourRGB.begin() + static_cast<std::ptrdiff_t>(std::min(colours, table.ColourRGB.size())));
  return key;
}

// Whether every active colour of `now` was active in `before`.
bool OnlySwitchedOff(const std::vector<uint8_t>& now, const std::vector<uint8_t>& before) {
  for (size_t c = 0; c < now.size(); ++c)
    if (now[c] != 0 && (c >= before.size() || before[c] == 0)) return false;
  return true;
}

// The matching pass against the table's active colours. A failure is logged
// and leaves the picture unmatched and the result incomplete. With `kept`
// the pass starts from the kept match where it can and leaves its own there.
// With `spent` (the picture itself, not needed afterwards) the pass matches
// in its pixels instead of a copy.
void MatchToTable(const Image& picture, const ColourTable& table, const MosaicSettings& settings,
                  bool wantRanked, Progress& progress, Logbook& log, MatchResult& result,
                  MatchReuse::Kept* kept, Image* spent,
                  const std::function<void(int y, const uint32_t* row)>& rowMatched) {
  // Only a plain first pass of the kept picture is kept: ranks need the full
  // candidate order of every stud.
  const bool keep = kept && kept->prepared && &picture == &*kept->prepared && !wantRanked;
  try {
    const ColourMatcher matcher(table, table.Active, settings.UseHue, settings.Metric);
    if (!keep) {
      if (kept) kept->match.reset();
      MatchOutput out =
          spent ? MatchPicture(std::move(*spent), matcher, wantRanked, progress, nullptr, rowMatched)
                : MatchPicture(picture, matcher, wantRanked, progress, nullptr, rowMatched);
      result.matched = std::move(out.matched);
      result.grid = std::move(out.grid);
      result.ranked = std::move(out.ranked);
      result.completed = out.completed;
      return;
    }
    if (kept->match && OnlySwitchedOff(table.Active, kept->active)) {
      kept->match->completed =
          RematchAfterSwitchingOff(picture, matcher, *kept->match, kept->alone, progress);
    } else {
      kept->match = MatchPicture(picture, matcher, false, progress, &kept->alone);
    }
    kept->active = table.Active;
    result.matched = kept->match->matched;
    result.grid = kept->match->grid;
    result.completed = kept->match->completed;
    // A cancelled pass leaves rows unmatched: the next one starts afresh.
    if (!result.completed) kept->match.reset();
  } catch (const std::exception&) {
    if (kept) kept->match.reset();
    log.LogMessage(errors::kMatching);
    result.matched = picture;  // empty when it was spent: the result is incomplete either way
    result.completed = false;
  }
}

}  // namespace

namespace {

// The filter of a resize method; nothing for the smart resize.
std::optional<ResampleFilter> FilterOf(int method) {
  switch (method) {
    case 1:  // sharp
      return ResampleFilter::Nearest;
    case 2:  // balanced
      return ResampleFilter::Bicubic;
    case 3:  // smart
      return std::nullopt;
    default:  // smooth
      return ResampleFilter::Linear;
  }
}

// The rectangle CropToSelection cuts when the picture is cut, else (or when
// the selection holds nothing) the whole picture.
ResamplePlan CutOf(int pictureWidth, int pictureHeight, const MosaicSettings& settings,
                   const CropSelection& s) {
  ResamplePlan plan{0, 0, pictureWidth, pictureHeight};
  if (!CropsToSelection(settings)) return plan;
  const int x1 = std::clamp(s.SelX1, 0, pictureWidth);
  const int x2 = std::clamp(s.SelX2, x1, pictureWidth);
  const int y1 = std::clamp(s.SelY1, 0, pictureHeight);
  const int y2 = std::clamp(s.SelY2, y1, pictureHeight);
  if (x2 - x1 > 0 && y2 - y1 > 0) plan = {x1, y1, x2, y2};
  return plan;
}

// The selection as ResampleAndMatch cuts with it.
CropSelection& SelectionOf(const MatchRequest& request, CropSelection& local, int pictureWidth,
                           int pictureHeight) {
  static const MosaicSettings defaults;
  const MosaicSettings& settings = request.settings ? *request.settings : defaults;
  CropSelection& selection = request.selection ? *request.selection : local;
  if (CropsToSelection(settings)) {
    ComputeCropSelection(selection, std::max(1, request.width), std::max(1, request.height), pictureWidth,
                         pictureHeight);
  }
  return selection;
}

// What follows the colour preparation: the photo mosaic or the matching
// pass, then cartoon colours and a replacement picture.
void MatchPrepared(const Image& picture, const ColourTable& table, const MatchRequest& request,
                   const MosaicSettings& settings, Progress& progress, Logbook& log, MatchReuse::Kept* kept,
                   Image* spent, MatchResult& result) {
  if (settings.ApplyMosaic && request.photoMosaic) {
    result.matched = picture;
    result.grid.Resize(picture.width(), picture.height());
    result.completed = request.photoMosaic(result.matched, result.grid) && progress.NotCancelled();
  } else {
    // The pass's rows are the result's only when nothing changes them after it.
    const bool final = !settings.UseCartoon && !request.replacementPicture && !kept;
    MatchToTable(picture, table, settings, request.wantRanked, progress, log, result, kept, spent,
                 final ? request.rowMatched : nullptr);
  }
  if (!result.completed) return;

  if (settings.UseCartoon) CartoonReduction(result, table, settings.CartoonColours, progress, settings.Metric);
  if (request.replacementPicture) {
    if (auto replacement = request.replacementPicture()) result.matched = std::move(*replacement);
  }
}

}  // namespace

Image TransparencyMask(const Image& working, int width, int height, const MosaicSettings& settings,
                       const CropSelection& selection) {
  width = std::max(1, width);
  height = std::max(1, height);
  const ResamplePlan cut = CutOf(working.width(), working.height(), settings, selection);
  // A cut of the whole picture is no copy.
  const bool whole = cut.x1 == 0 && cut.y1 == 0 && cut.x2 == working.width() && cut.y2 == working.height();
  if (!whole)
    return ResampleByMethod(CropToSelection(working, selection), width, height, settings.ResizeMethod);
  return ResampleByMethod(working, width, height, settings.ResizeMethod);
}

std::optional<ResamplePlan> PlanResample(int pictureWidth, int pictureHeight, const MatchRequest& request) {
  static const MosaicSettings defaults;
  const MosaicSettings& settings = request.settings ? *request.settings : defaults;
  const std::optional<ResampleFilter> filter = FilterOf(settings.ResizeMethod);
  if (!filter || pictureWidth < 1 || pictureHeight < 1) return std::nullopt;
  CropSelection local;
  ResamplePlan plan =
      CutOf(pictureWidth, pictureHeight, settings, SelectionOf(request, local, pictureWidth, pictureHeight));
  plan.width = std::max(1, request.width);
  plan.height = std::max(1, request.height);
  plan.filter = *filter;
  return plan;
}

MatchResult ResampleAndMatch(const Image& working, const ColourTable& table, const MatchRequest& request,
                             Progress& progress, Logbook& log) {
  static const MosaicSettings defaults;
  const MosaicSettings& settings = request.settings ? *request.settings : defaults;
  const int width = std::max(1, request.width);
  const int height = std::max(1, request.height);

  // Cut to the mosaic's proportions and resized as the transparency mask
  // is, but opaque.
  CropSelection local;
  const CropSelection& selection = SelectionOf(request, local, working.width(), working.height());
  MatchReuse::Kept* kept = request.reuse ? &request.reuse->kept() : nullptr;
  if (kept) {
    MatchReuse::Kept::Key key = KeyOf(working, width, height, settings, selection, table);
    if (!(key == kept->key)) {
      *kept = {};
      kept->key = std::move(key);
    }
  }

  MatchResult result;
  Image own;  // the picture to match unless the kept one serves
  const Image* picture = &own;
  if (kept && kept->prepared) {
    picture = &*kept->prepared;
    result.sourcePrepared = kept->sourcePrepared;
  } else {
    if (kept && kept->resampled.empty())
      kept->resampled = Opaque(TransparencyMask(working, width, height, settings, selection));
    own = kept ? kept->resampled : Opaque(TransparencyMask(working, width, height, settings, selection));
    const Preparation preparation = PrepareColours(own, settings, table, progress, log);
    result.sourcePrepared = preparation.prepared;
    if (kept && settings.ColourMode != kColourDithered && !preparation.logged) {
      kept->prepared = std::move(own);
      kept->sourcePrepared = preparation.prepared;
      picture = &*kept->prepared;
    }
  }
  MatchPrepared(*picture, table, request, settings, progress, log, kept, nullptr, result);
  return result;
}

MatchResult MatchResampled(Image resampled, const ColourTable& table, const MatchRequest& request,
                           Progress& progress, Logbook& log) {
  static const MosaicSettings defaults;
  const MosaicSettings& settings = request.settings ? *request.settings : defaults;
  Image picture = Opaque(std::move(resampled));
  MatchResult result;
  result.sourcePrepared = PrepareColours(picture, settings, table, progress, log).prepared;
  MatchPrepared(picture, table, request, settings, progress, log, nullptr, &picture, result);
  return result;
}

Image ResampleAndPrepare(const Image& working, int width, int height, const MosaicSettings& settings,
                         const ColourTable& table, Progress& progress, Logbook& log) {
  Image picture = Opaque(ResampleByMethod(working, width, height, settings.ResizeMethod));
  PrepareColours(picture, settings, table, progress, log);
  return picture;
}

void CartoonReduction(MatchResult& result, const ColourTable& table, int keep, Progress& progress,
                      ColourMetric metric) {
  const int n = table.ColourCount;
  if (n <= 0) return;
  const MosaicGrid& grid = result.grid;
  std::vector<int32_t> count(static_cast<size_t>(n) + 1, 0);
  for (int y = 0; y < grid.Height(); ++y)
    for (int x = 0; x < grid.Width(); ++x) ++count[static_cast<size_t>(grid(x, y)) + 1];

  // The least used colours, in the candidate sort's order, are removed.
  std::vector<int32_t> order = count;
  std::vector<int32_t> id(static_cast<size_t>(n) + 1);
  for (int j = 1; j <= n; ++j) id[static_cast<size_t>(j)] = j;
  SortCandidates(order, id, n);
  std::vector<uint8_t> removed(static_cast<size_t>(n), 0);
  for (int k = 1; k <= n - keep; ++k) {
    const int c = id[static_cast<size_t>(k)] - 1;
    removed[static_cast<size_t>(c)] = 1;
    count[static_cast<size_t>(c) + 1] = 0;
  }
  // Colours still counted take part; removed and unused ones do not.
  std::vector<uint8_t> counted(static_cast<size_t>(n));
  for (int c = 0; c < n; ++c) counted[static_cast<size_t>(c)] = count[static_cast<size_t>(c) + 1] > 0 ? 1 : 0;
  const ColourMatcher matcher(table, counted, false, metric);

  std::vector<int> replacement(static_cast<size_t>(n), -1);
  progress.SetMaximum(grid.Height() - 1);
  for (int y = 0; y < grid.Height(); ++y) {
    for (int x = 0; x < grid.Width(); ++x) {
      const int c = grid(x, y);
      if (!removed[static_cast<size_t>(c)]) continue;
      int& to = replacement[static_cast<size_t>(c)];
      if (to < 0) to = matcher.Best(RgbOf(result.matched.at(x, y)));
      const uint32_t value = table.ColourValues[static_cast<size_t>(to)] | 0xFF000000u;
      result.matched.at(x, y) = value;
      for (auto& picture : result.ranked)
        if (!picture.empty()) picture.at(x, y) = value;
    }
    progress.SetPosition(y);
  }
}

}  // namespace tessellora
