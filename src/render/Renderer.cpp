// The renderer: shade colours, the flat brick drawing, the stud overlay with
// the Builder's stud images, and the animation's small copy.

#include "render/Renderer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/Colour.h"
#include "core/ErrorCodes.h"
#include "core/Numbers.h"
#include "imaging/Imaging.h"
#include "render/Drawing.h"

namespace tessellora {

namespace {

using render::ClampTo254;
using render::Grey;
using render::kWhite;

// 0..255 to 0..99 and back, rounded. The products are exact integers, so the
// one division gives the correctly rounded quotient and halves stay halves.
int To99(int channel) {
  return Round(channel * 99 / 255.0);
}
int From99(int value) {
  return Round(value * 255 / 99.0);
}

// HSV in whole numbers: hue 0..359, saturation and value 0..99.
struct Hsv99 {
  int hue = 0;
  int saturation = 0;
  int value = 0;
};

// Every step truncates, on channels first taken to 0..99.
Hsv99 HsvOf(const Rgb& rgb) {
  const int r = To99(rgb.red);
  const int g = To99(rgb.green);
  const int b = To99(rgb.blue);
  const int v = std::max({r, g, b});
  const int m = std::min({r, g, b});
  const int s = v == 0 ? 0 : (v - m) * 99 / v;
  int hue = 0;
  if (s != 0) {
    if (r == v) {
      hue = (g - b) * 60 / (v - m);
    } else if (g == v) {
      hue = (b - r) * 60 / (v - m) + 120;
    } else {
      hue = (r - g) * 60 / (v - m) + 240;
    }
    if (hue < 0) hue += 360;
  }
  return {hue, s, v};
}

// HSV on the 0..99 scale (hue 0..359) back to a display value.
uint32_t HsvToDisplay(int hue, int saturation, int value) {
  hue = (hue % 360 + 360) % 360;
  const int s = std::clamp(saturation, 0, 99);
  const int v = std::clamp(value, 0, 99);
  if (s == 0) return DisplayValue(From99(v), From99(v), From99(v));
  const int k = hue % 60;
  const int t = v - s * v * (60 - k) / 5940;
  const int q = v - s * v * k / 5940;
  const int p = v - s * v / 99;
  int r = v;
  int g = v;
  int b = v;
  switch (hue / 60) {
    case 0:
      r = v, g = t, b = p;
      break;
    case 1:
      r = q, g = v, b = p;
      break;
    case 2:
      r = p, g = v, b = t;
      break;
    case 3:
      r = p, g = q, b = v;
      break;
    case 4:
      r = t, g = p, b = v;
      break;
    default:
      r = v, g = p, b = q;
      break;
  }
  return DisplayValue(From99(r), From99(g), From99(b));
}

bool IsAnchor(const LayoutCell& cell) {
  return cell.across > 0 && cell.down > 0;
}

bool Stopped(const RenderOptions& options) {
  return options.progress != nullptr && options.progress->Cancelled();
}

// The stud picture of the display choice; DUPLO studs for an all-DUPLO set.
StudPicture StudPictureFor(const RenderOptions& options) {
  if (options.IsDuplo) return StudPicture::Dup;
  if (options.Display == StudDisplay::Tube) return StudPicture::Bead;
  if (options.Display == StudDisplay::Pearl) return StudPicture::Pearl;
  return StudPicture::BrickStud;
}

// The stud overlay of a result picture, made one row at a time so that no
// second picture of the result's size is needed. On grey 250 the ground
// shows a peg at every (i S, j S) of a beads mosaic, i in 0..W and j in 0..H,
// and otherwise a checkerboard of q-pixel squares (i, j), i in 0..2W and j in
// 0..2H, those with i + j odd in grey 230. Over the ground the S x S stud
// picture lies at (x S, y S) on every cell a brick covers.
class StudOverlay {
 public:
  StudOverlay(const LayoutGrid& layout, const RenderOptions& options)
      : s_(options.StudPixels),
        width_(s_ * layout.Width()),
        height_(RowPixels(s_, options.CellAspect) * layout.Height()),
        columns_(layout.Width()),
        pegs_(options.IsBeads) {
    if (s_ <= 0) return;
    stud_ = Resample(StudPictureOf(StudPictureFor(options)), s_, s_, ResampleFilter::Nearest);
    if (pegs_) {
      peg_ = Resample(StudPictureOf(StudPicture::Peg2), s_, s_, ResampleFilter::Nearest);
      groundRows_ = layout.Height() + 1;
    } else {
      MakeCheckerboard(layout);
    }
    MarkCovered(layout);
  }

  int width() const { return width_; }
  int height() const { return height_; }

  // Row y of the ground alone, or of the ground with the studs.
  void Row(int y, bool withStuds, uint32_t* out) const {
    std::fill(out, out + width_, Grey(250));
    const int cellRow = y / s_;
    if (pegs_) {
      if (cellRow < groundRows_) PutAcross(peg_, y - cellRow * s_, out, [](int) { return true; });
    } else {
      const int j = y / q_;
      if (j <= 2 * ground_.cellRows) {
        const auto& pattern = j % 2 == 0 ? ground_.evenRows : ground_.oddRows;
        std::copy(pattern.begin(), pattern.end(), out);
      }
    }
    if (!withStuds || cellRow >= coveredRows_) return;
    const uint8_t* covered = covered_.data() + static_cast<size_t>(cellRow) * static_cast<size_t>(columns_);
    PutAcross(stud_, y - cellRow * s_, out, [covered](int x) { return covered[x] != 0; });
  }

 private:
  // Row `line` of the picture at (x S) for every cell column x that `take`s it,
  // cut at the right edge.
  template <typename Take>
  void PutAcross(const Image& picture, int line, uint32_t* out, Take take) const {
    const uint32_t* in = picture.row(line);
    for (int x = 0; x * s_ < width_; ++x) {
      if (!take(x)) continue;
      const int left = x * s_;
      std::copy(in, in + std::min(s_, width_ - left), out + left);
    }
  }

  void MakeCheckerboard(const LayoutGrid& layout) {
    q_ = Round(s_ / 2.0 + 1.0);
    ground_.cellRows = layout.Height();
    ground_.evenRows.assign(static_cast<size_t>(width_), Grey(250));
    ground_.oddRows = ground_.evenRows;
    for (int x = 0; x < width_; ++x) {
      const int i = x / q_;
      if (i > 2 * layout.Width()) break;
      (i % 2 == 1 ? ground_.evenRows : ground_.oddRows)[static_cast<size_t>(x)] = Grey(230);
    }
  }

  // Every cell of every brick's rectangle, as far as the picture reaches.
  void MarkCovered(const LayoutGrid& layout) {
    coveredRows_ = (height_ + s_ - 1) / s_;
    covered_.assign(static_cast<size_t>(coveredRows_) * static_cast<size_t>(columns_), 0);
    for (int y = 0; y < layout.Height(); ++y) {
      for (int x = 0; x < layout.Width(); ++x) {
        const LayoutCell& cell = layout(x, y);
        if (!IsAnchor(cell)) continue;
        for (int cy = y; cy < std::min(y + cell.down, coveredRows_); ++cy) {
          for (int cx = x; cx < std::min(x + cell.across, columns_); ++cx)
            covered_[static_cast<size_t>(cy) * static_cast<size_t>(columns_) + static_cast<size_t>(cx)] = 1;
        }
      }
    }
  }

  int s_;
  int width_;
  int height_;
  int columns_;
  bool pegs_;
  Image stud_;
  Image peg_;
  int groundRows_ = 0;  // rows of pegs: H + 1
  int q_ = 1;
  struct {
    int cellRows = 0;
    std::vector<uint32_t> evenRows;  // the two patterns every checkerboard row is one of
    std::vector<uint32_t> oddRows;
  } ground_;
  int coveredRows_ = 0;
  std::vector<uint8_t> covered_;
};

// Writes one of the Builder's stud pictures row by row; a failure logs its
// code followed by the file and the reason.
bool SaveStudPicture(int width, int height, const BmpRowSource& rows, const RenderOptions& options,
                     const char* name, const char* error, Logbook& log) {
  if (Stopped(options)) return false;
  const Status saved = SaveBmpRows(width, height, rows, options.TempFolder + "/" + name,
                                   [&options] { return Stopped(options); });
  if (!saved && !Stopped(options)) log.LogMessage(std::string(error) + ": " + saved.error());
  return saved.ok();
}

}  // namespace

int ExtraRowPixels(int studPixels, float cellAspect) {
  return Round(studPixels * (static_cast<double>(cellAspect) - 1.0));
}

int RowPixels(int studPixels, float cellAspect) {
  return studPixels + ExtraRowPixels(studPixels, cellAspect);
}

void ComputeColourShades(ColourTable& table, int depthIntensity, int shadeDepth) {
  // g = depth x shade x 2 / 100, so V x (1 -/+ g) = V x (50 -/+ depth x shade) / 50:
  // computed from whole numbers so that exact halves round to even.
  const int depth = depthIntensity * shadeDepth;
  const size_t count = table.ColourRGB.size();
  table.ColourShades.assign(count, ColourShade{});
  for (size_t c = 0; c < count; ++c) {
    const Hsv99 hsv = HsvOf(table.ColourRGB[c]);
    const int v = hsv.value;
    const int dark = Round(v * (50 - depth) / 50.0);
    const int light = std::max(Round(std::min(v * (50 + depth) / 50.0, 99.0)), 5);
    table.ColourShades[c].dark = HsvToDisplay(hsv.hue, hsv.saturation, dark);
    table.ColourShades[c].light = HsvToDisplay(hsv.hue, hsv.saturation, light);
  }
}

Image RenderMosaic(const LayoutGrid& layout, const ColourTable& table, const RenderOptions& options) {
  const int s = options.StudPixels;
  const int width = s * layout.Width();
  const int height = RowPixels(s, options.CellAspect) * layout.Height();
  Image result;
  if (options.IsBeads && options.ShowOrigBead && options.BeadBackground != nullptr &&
      !options.BeadBackground->empty() && width > 0 && height > 0) {
    // Enlarged band by band, straight into the result.
    const Image background = render::BlurWithWhiteMargin(DropAlpha(*options.BeadBackground));
    const ResampleBands bands(background.width(), background.height(), width, height, ResampleFilter::Linear);
    result = Image(width, height);
    for (int top = 0; top < height;) {
      const Image band = bands.Band(top, [&background](int y, uint32_t* row) {
        std::copy(background.row(y), background.row(y) + background.width(), row);
      });
      for (int y = 0; y < band.height(); ++y)
        std::copy(band.row(y), band.row(y) + width, result.row(top + y));
      top += band.height();
    }
  } else {
    result = Image(width, height, kWhite);
  }
  if (options.progress) options.progress->SetMaximum(layout.Height());
  for (int y = 0; y < layout.Height(); ++y) {
    if (Stopped(options)) break;
    if (options.progress) options.progress->SetPosition(y);
    for (int x = 0; x < layout.Width(); ++x) {
      const LayoutCell& cell = layout(x, y);
      if (cell.across == kLShapeAcross && cell.down >= 1 && cell.down <= 4) {
        DrawLShape(result, x, y, cell.down, cell.colour, table, options);  // an L-shape's corner
        continue;
      }
      if (!IsAnchor(cell)) continue;
      DrawBrick(result, x * s, y * s, cell.across * s, cell.down * s, cell.colour, table, options);
    }
  }
  return result;
}

void DrawBrick(Image& picture, int left, int topCell, int width, int height, int colour,
               const ColourTable& table, const RenderOptions& options) {
  if (options.Iterating || options.UsePictures) return;
  const int s = options.StudPixels;
  if (s <= 0 || colour < 0 || static_cast<size_t>(colour) >= table.ColourRGB.size()) return;
  const int extra = ExtraRowPixels(s, options.CellAspect);
  // topCell / S x (S + extra), taken in the order that keeps it exact.
  const int top = Round(static_cast<double>(topCell) * (s + extra) / s);
  const int bottom = top + height + (options.IsDuplo ? 2 * extra : extra);
  const int right = left + width;

  const auto c = static_cast<size_t>(colour);
  const uint32_t fill = ClampTo254(DisplayValue(table.ColourRGB[c]));
  const ColourShade shade = c < table.ColourShades.size() ? table.ColourShades[c] : ColourShade{fill, fill};
  const uint32_t dark = ClampTo254(shade.dark);
  const uint32_t light = ClampTo254(shade.light);

  if (options.IsBeads) {
    render::FillEllipse(picture, left, top, right, bottom, dark, fill);
    if (options.Display == StudDisplay::Tube) {
      const int inset = Round((bottom - top) / 4.0);
      render::FillEllipse(picture, left + inset, top + inset, right - inset, bottom - inset, dark,
                          options.Show3D ? dark : kWhite);
    }
    return;
  }

  const int pen = options.Ministeck ? 2 : 1;
  const int rise = options.Ministeck ? 1 : 0;
  render::FillRect(picture, left, top, right - pen, bottom - pen, fill);

  render::Pen lightPen(picture, pen, light);
  lightPen.MoveTo(left, bottom - 2);
  lightPen.LineTo(left, top - rise);
  lightPen.LineTo(right - pen, top);
  if (!options.Ministeck) lightPen.LineTo(right, top);

  render::Pen darkPen(picture, pen, dark);
  darkPen.MoveTo(left, bottom - pen);
  darkPen.LineTo(right - pen, bottom - pen);
  darkPen.LineTo(right - pen, top);
}

void DrawLShape(Image& picture, int x, int y, int orientation, int colour, const ColourTable& table,
                const RenderOptions& options) {
  if (options.Iterating || options.UsePictures) return;
  const int s = options.StudPixels;
  if (s <= 0 || orientation < 1 || orientation > 4 || colour < 0 ||
      static_cast<size_t>(colour) >= table.ColourRGB.size())
    return;
  const auto c = static_cast<size_t>(colour);
  const uint32_t fill = ClampTo254(DisplayValue(table.ColourRGB[c]));
  const ColourShade shade = c < table.ColourShades.size() ? table.ColourShades[c] : ColourShade{fill, fill};
  const uint32_t dark = ClampTo254(shade.dark);
  const uint32_t light = ClampTo254(shade.light);
  const LShapeCells others = LShapeNeighbours(orientation);
  const std::array<std::pair<int, int>, 3> cells{
      {{0, 0}, {others.first.dx, others.first.dy}, {others.second.dx, others.second.dy}}};
  const auto inL = [&cells](int dx, int dy) {
    return std::any_of(cells.begin(), cells.end(),
                       [&](const auto& cell) { return cell.first == dx && cell.second == dy; });
  };
  // On the cell grid, as the rectangles are drawn: one pixel up and left, the
  // L would leave a line of background along its right and lower edges.
  const int ox = x * s;
  const int oy = y * s;
  for (const auto& [dx, dy] : cells)
    render::FillRect(picture, ox + dx * s, oy + dy * s, ox + (dx + 1) * s, oy + (dy + 1) * s, fill);
  // The outline: each cell's edges that face no other cell of the L, light
  // ones first so the dark ones lie on top where they meet, as for bricks.
  constexpr int pen = 2;
  for (const auto& [dx, dy] : cells) {
    const int left = ox + dx * s;
    const int top = oy + dy * s;
    if (!inL(dx, dy - 1)) render::FillRect(picture, left, top, left + s, top + pen, light);
    if (!inL(dx - 1, dy)) render::FillRect(picture, left, top, left + pen, top + s, light);
  }
  for (const auto& [dx, dy] : cells) {
    const int left = ox + dx * s;
    const int top = oy + dy * s;
    if (!inL(dx, dy + 1)) render::FillRect(picture, left, top + s - pen, left + s, top + s, dark);
    if (!inL(dx + 1, dy)) render::FillRect(picture, left + s - pen, top, left + s, top + s, dark);
  }
}

BuilderScale BuilderScaleFor(int studPixels, float cellAspect, BuilderScale builder) {
  const double aspect = cellAspect;
  if (studPixels < builder.StudPixels) {
    builder.StudPixels = studPixels;
    builder.RowPixels = Round(studPixels * aspect);
  }
  if (builder.StudPixels < studPixels) {
    builder.StudPixels = 12;
    builder.RowPixels = Round(12 * aspect);
  }
  return builder;
}

void RenderStuds(Image& result, const LayoutGrid& layout, const RenderOptions& options,
                 BuilderScale& builder) {
  const int s = options.StudPixels;
  if (s <= 0 || Stopped(options)) return;
  builder = BuilderScaleFor(s, options.CellAspect, builder);
  if (!options.Show3D || options.Sideways || options.Ministeck) return;
  const StudOverlay overlay(layout, options);
  const int width = std::min(result.width(), overlay.width());
  const int height = std::min(result.height(), overlay.height());
  std::vector<uint32_t> row(static_cast<size_t>(overlay.width()));
  for (int y = 0; y < height; ++y) {
    // A cancel is seen within a band of rows even on the largest mosaics.
    if (y % 256 == 0 && Stopped(options)) return;
    overlay.Row(y, true, row.data());
    render::MultiplyRow(result.row(y), row.data(), width);
  }
}

bool WriteBuilderStudPictures(const LayoutGrid& layout, const RenderOptions& options, BuilderScale& builder,
                              Logbook& log) {
  const int s = options.StudPixels;
  if (s <= 0 || options.TempFolder.empty() || layout.Width() <= 0 || layout.Height() <= 0) return false;
  const StudOverlay overlay(layout, options);
  const auto ground = [&overlay](int y, uint32_t* row) {
    overlay.Row(y, false, row);
    return static_cast<const uint32_t*>(row);
  };
  const auto studs = [&overlay](int y, uint32_t* row) {
    overlay.Row(y, true, row);
    return static_cast<const uint32_t*>(row);
  };
  bool ok = SaveStudPicture(overlay.width(), overlay.height(), ground, options, "cstuds~.bmp",
                            errors::kCornerStudImage, log);
  ok = SaveStudPicture(overlay.width(), overlay.height(), studs, options, "studs~.bmp", errors::kStudImage,
                       log) &&
       ok;

  // Studs larger than the Builder's cells: its pictures are resampled to 12 pixels a stud.
  const bool rescaled = builder.StudPixels < s;
  builder = BuilderScaleFor(s, options.CellAspect, builder);
  int width = overlay.width();
  int height = overlay.height();
  if (rescaled) {
    width = builder.StudPixels * layout.Width();
    height = builder.RowPixels * layout.Height();
    // Brought down to the Builder's cells band by band.
    const ResampleBands bands(overlay.width(), overlay.height(), width, height, ResampleFilter::Linear);
    Image band;
    int bandTop = -1;
    std::vector<uint32_t> source(static_cast<size_t>(overlay.width()));
    const auto scaled = [&](int y, uint32_t*) {
      if (bandTop < 0 || y < bandTop || y >= bandTop + band.height()) {
        bandTop = bands.BandTop(y);
        band = bands.Band(bandTop, [&](int sourceY, uint32_t* row) { overlay.Row(sourceY, true, row); });
      }
      return static_cast<const uint32_t*>(band.row(y - bandTop));
    };
    ok =
        SaveStudPicture(width, height, scaled, options, "bstuds~.bmp", errors::kBuilderStudImages, log) && ok;
  } else {
    ok = SaveStudPicture(width, height, studs, options, "bstuds~.bmp", errors::kBuilderStudImages, log) && ok;
  }
  // A blank of the Builder's size.
  const std::vector<uint32_t> white(static_cast<size_t>(width), kWhite);
  const auto blank = [&white](int, uint32_t*) { return white.data(); };
  return SaveStudPicture(width, height, blank, options, "sstuds~.bmp", errors::kBuilderStudImages, log) && ok;
}

Image StudOverlayPicture(const LayoutGrid& layout, const RenderOptions& options, bool withStuds, int width,
                         int height) {
  if (options.StudPixels <= 0 || width <= 0 || height <= 0 || layout.Width() <= 0 || layout.Height() <= 0)
    return Image();
  const StudOverlay overlay(layout, options);
  Image picture(width, height);
  if (width == overlay.width() && height == overlay.height()) {
    for (int y = 0; y < height; ++y) overlay.Row(y, withStuds, picture.row(y));
    return picture;
  }
  const ResampleBands bands(overlay.width(), overlay.height(), width, height, ResampleFilter::Linear);
  for (int top = 0; top < height;) {
    const Image band =
        bands.Band(top, [&](int sourceY, uint32_t* row) { overlay.Row(sourceY, withStuds, row); });
    for (int y = 0; y < band.height(); ++y) std::copy(band.row(y), band.row(y) + width, picture.row(top + y));
    top += band.height();
  }
  return picture;
}

Image AnimationHandOver(const Image& result) {
  if (result.empty()) return Image(300, 300, kWhite);
  return Resample(result, 300, 300, ResampleFilter::Nearest);
}

}  // namespace tessellora
