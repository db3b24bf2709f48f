#pragma once
// The first engine step of a mosaic: crop the prepared picture to the
// mosaic's proportions, resample it to one pixel per stud, apply the colour
// mode, optionally pre-reduce the colours, and match every pixel to its
// nearest active table colour.

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "core/Image.h"
#include "core/Logbook.h"
#include "core/MosaicSettings.h"
#include "core/Progress.h"
#include "imaging/Imaging.h"
#include "tables/ColourTable.h"
#include "tables/LayoutGrid.h"

namespace tessellora {

// The crop rectangle on the source picture, in pixels, and the mosaic size
// at the moment the user drew it (0 x 0 when the rectangle was computed).
struct CropSelection {
  int SelX1 = 0, SelY1 = 0, SelX2 = 0, SelY2 = 0;
  int DrawnWidth = 0, DrawnHeight = 0;
};

// Keeps the rectangle the user drew and the mosaic size it belongs to.
void SaveSelection(CropSelection& selection, int x1, int y1, int x2, int y2, int mosaicWidth,
                   int mosaicHeight);

// Computes the crop rectangle for a mosaic of width x height studs on a
// picture of pictureWidth x pictureHeight pixels: a drawn rectangle stays
// while the mosaic's aspect is unchanged, otherwise the largest centred
// rectangle of the mosaic's aspect.
void ComputeCropSelection(CropSelection& selection, int width, int height, int pictureWidth,
                          int pictureHeight);

// The picture cut to the selection (columns SelX1..SelX2-1, rows SelY1..SelY2-1).
Image CropToSelection(const Image& picture, const CropSelection& selection);

class MatchReuse;

struct MatchRequest {
  int width = 0;   // mosaic width in studs
  int height = 0;  // mosaic height in studs
  // Reads AutoCrop, Sideways, ResizeMethod, ColourMode, DitherMix, SetLimit,
  // Iterate, MaxColours, UseHue, Metric, UseCartoon, CartoonColours, ApplyMosaic.
  const MosaicSettings* settings = nullptr;
  CropSelection* selection = nullptr;  // updated by the automatic crop
  bool wantRanked = false;             // best, second and third colour pictures
  // Photo mosaic: matches the picture with picture bricks instead of the
  // matching pass (used when ApplyMosaic is on and the hook is set).
  std::function<bool(Image& picture, MosaicGrid& grid)> photoMosaic;
  // A picture matched elsewhere (in another colour space) that replaces the
  // result picture when it returns one.
  std::function<std::optional<Image>()> replacementPicture;
  // Kept work of earlier calls for the same picture and request (see
  // MatchReuse); filled and used when set.
  MatchReuse* reuse = nullptr;
  // Told each row of the result picture as soon as it is final, on the
  // thread that matched it, in any order, when the matching pass makes the
  // result picture (no cartoon colours, photo mosaic, replacement or kept
  // work); the row stays where it is in the result's picture. Lets a writer
  // start on the rows while later ones are still being matched.
  std::function<void(int y, const uint32_t* row)> rowMatched;
};

struct MatchResult {
  Image matched;                // one pixel per stud, exact table colours
  MosaicGrid grid;              // colour index per stud of the first pass
  std::array<Image, 3> ranked;  // when asked for
  bool completed = false;       // false after a cancel
  bool sourcePrepared = false;  // a colour mode other than 0 prepared the picture
};

// What ResampleAndMatch keeps for its next call with the same picture and
// request, so that colour limiting, which only switches colours off between
// its rounds, redoes only what the active colours change: the crop, the
// resample and a colour mode that does not read the table are reused, and a
// stud is matched again only when its colour was switched off or shared the
// least distance with another colour. Results are those of a call without
// it. Serves one picture: the picture must stay alive and unchanged while
// it is used (calls with another picture, size, settings or table colours
// start afresh).
class MatchReuse {
 public:
  MatchReuse();
  ~MatchReuse();
  MatchReuse(const MatchReuse&) = delete;
  MatchReuse& operator=(const MatchReuse&) = delete;

  struct Kept;
  Kept& kept() { return *kept_; }
  // The picture cut and resized to one pixel per stud, before any colour
  // mode: what the matched colours are measured against. Empty before a call.
  const Image& Resampled() const;

 private:
  std::unique_ptr<Kept> kept_;
};

// `working` is the prepared source (with the photo filter merged when it is
// on). Logs errors::kMatching when matching fails and errors::kColourMode
// when the picture could not be prepared by its colour mode.
MatchResult ResampleAndMatch(const Image& working, const ColourTable& table, const MatchRequest& request,
                             Progress& progress, Logbook& log);

// How ResampleAndMatch cuts and resizes a picture of pictureWidth x
// pictureHeight for `request`, after setting its selection as
// ResampleAndMatch does; nothing for the smart resize, which has no filter
// kernel. LoadResampled follows such a plan while the picture loads, and
// MatchResampled goes on from its result.
std::optional<ResamplePlan> PlanResample(int pictureWidth, int pictureHeight, const MatchRequest& request);

// ResampleAndMatch from a picture already cut and resized by the plan of
// PlanResample: the same result. (It keeps no work for a MatchReuse.)
MatchResult MatchResampled(Image resampled, const ColourTable& table, const MatchRequest& request,
                           Progress& progress, Logbook& log);

// The picture as matching resamples it, alpha kept: cut to the selection
// (unless a wall or no automatic crop) and resized with the resize method to
// one pixel per stud. Cells whose alpha is 0 here are see-through.
Image TransparencyMask(const Image& working, int width, int height, const MosaicSettings& settings,
                       const CropSelection& selection);

// The picture resized to width x height with the resize method (no cut),
// made opaque and passed through the colour mode and, with a colour limit
// but no iterating, the reduction to the limit: the picture matching would
// read, for paths that match on their own (shaped pegboards).
Image ResampleAndPrepare(const Image& working, int width, int height, const MosaicSettings& settings,
                         const ColourTable& table, Progress& progress, Logbook& log);

// Keeps the `keep` most used colours of the first pass and moves every stud
// of the others to the nearest remaining colour (by `metric`, without the
// hue term). The grid keeps the first-pass colours.
void CartoonReduction(MatchResult& result, const ColourTable& table, int keep, Progress& progress,
                      ColourMetric metric = ColourMetric::Rgb);

}  // namespace tessellora
