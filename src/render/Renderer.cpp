// The renderer: shade colours, the flat brick drawing, the stud overlay with
// the Builder's stud images, and the animation's small copy.

#include "render/Renderer.h"

#include <algorithm>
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

// Writes one of the Builder's stud images; nothing when no folder is set. A
// failure logs its code followed by the file and the reason.
void SaveStudImage(const Image& overlay, const RenderOptions& options, const char* name, const char* error,
                   Logbook& log) {
  if (options.TempFolder.empty() || Stopped(options)) return;
  const Status saved = SaveBmp(overlay, options.TempFolder + "/" + name, [&options] { return Stopped(options); });
  if (!saved && !Stopped(options)) log.LogMessage(std::string(error) + ": " + saved.error());
}

// The stud of the display choice; DUPLO studs for an all-DUPLO set.
StudPicture StudPictureFor(const RenderOptions& options) {
  if (options.IsDuplo) return StudPicture::Dup;
  if (options.Display == StudDisplay::Tube) return StudPicture::Bead;
  if (options.Display == StudDisplay::Pearl) return StudPicture::Pearl;
  return StudPicture::BrickStud;
}

// What the overlay shows where no brick lies, on grey 250: a peg at every
// (i S, j S) of a beads mosaic, i in 0..W and j in 0..H; otherwise a
// checkerboard of q-pixel squares (i, j), i in 0..2W and j in 0..2H, those
// with i + j odd in grey 230.
Image OverlayGround(int width, int height, const LayoutGrid& layout, const RenderOptions& options) {
  const int s = options.StudPixels;
  const int w = layout.Width();
  const int h = layout.Height();
  Image overlay(width, height, Grey(250));
  if (options.IsBeads) {
    const Image peg = Resample(StudPictureOf(StudPicture::Peg2), s, s, ResampleFilter::Nearest);
    for (int j = 0; j <= h; ++j) {
      for (int i = 0; i <= w; ++i) render::CopyPicture(overlay, peg, i * s, j * s);
    }
    return overlay;
  }
  if (overlay.empty()) return overlay;
  // Every row is one of two patterns.
  const int q = Round(s / 2.0 + 1.0);
  std::vector<uint32_t> evenRows(static_cast<size_t>(width), Grey(250));
  std::vector<uint32_t> oddRows(evenRows);
  for (int x = 0; x < width; ++x) {
    const int i = x / q;
    if (i > 2 * w) break;
    (i % 2 == 1 ? evenRows : oddRows)[static_cast<size_t>(x)] = Grey(230);
  }
  for (int y = 0; y < height; ++y) {
    const int j = y / q;
    if (j > 2 * h) break;
    const auto& pattern = j % 2 == 0 ? evenRows : oddRows;
    std::copy(pattern.begin(), pattern.end(), overlay.row(y));
  }
  return overlay;
}

// The stud picture (S x S) on every cell a brick covers, at (x S, y S).
void PlaceStuds(Image& overlay, const LayoutGrid& layout, const Image& stud, const RenderOptions& options) {
  const int s = stud.width();
  for (int y = 0; y < layout.Height(); ++y) {
    if (Stopped(options)) return;
    for (int x = 0; x < layout.Width(); ++x) {
      const LayoutCell& cell = layout(x, y);
      if (!IsAnchor(cell)) continue;
      for (int cy = y; cy < y + cell.down; ++cy) {
        for (int cx = x; cx < x + cell.across; ++cx) render::CopyPicture(overlay, stud, cx * s, cy * s);
      }
    }
  }
}

// The Builder's cell size follows the stud size down, and is brought back
// to 12 (with the overlay scaled to match) when the studs are larger.
void FitToBuilder(Image& overlay, BuilderScale& builder, const LayoutGrid& layout,
                  const RenderOptions& options) {
  const int s = options.StudPixels;
  const double aspect = options.CellAspect;
  if (s < builder.StudPixels) {
    builder.StudPixels = s;
    builder.RowPixels = Round(s * aspect);
  }
  if (builder.StudPixels < s) {
    builder.StudPixels = 12;
    builder.RowPixels = Round(12 * aspect);
    overlay =
        Resample(overlay, 12 * layout.Width(), builder.RowPixels * layout.Height(), ResampleFilter::Linear);
  }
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
    result = Resample(render::BlurWithWhiteMargin(DropAlpha(*options.BeadBackground)), width, height,
                      ResampleFilter::Linear);
  } else {
    result = Image(width, height, kWhite);
  }
  if (options.progress) options.progress->SetMaximum(layout.Height());
  for (int y = 0; y < layout.Height(); ++y) {
    if (Stopped(options)) break;
    if (options.progress) options.progress->SetPosition(y);
    for (int x = 0; x < layout.Width(); ++x) {
      const LayoutCell& cell = layout(x, y);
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

void RenderStuds(Image& result, const LayoutGrid& layout, const RenderOptions& options, BuilderScale& builder,
                 Logbook& log) {
  const int s = options.StudPixels;
  if (s <= 0 || Stopped(options)) return;
  // Every step below takes a while on a large mosaic: a cancel is looked
  // at between them.
  Image overlay = OverlayGround(result.width(), result.height(), layout, options);
  SaveStudImage(overlay, options, "cstuds~.bmp", errors::kCornerStudImage, log);

  if (Stopped(options)) return;
  const Image stud = Resample(StudPictureOf(StudPictureFor(options)), s, s, ResampleFilter::Nearest);
  PlaceStuds(overlay, layout, stud, options);
  SaveStudImage(overlay, options, "studs~.bmp", errors::kStudImage, log);

  if (Stopped(options)) return;
  if (options.Show3D && !options.Sideways && !options.Ministeck) render::MultiplyInto(result, overlay);

  if (Stopped(options)) return;
  FitToBuilder(overlay, builder, layout, options);
  SaveStudImage(overlay, options, "bstuds~.bmp", errors::kBuilderStudImages, log);
  if (Stopped(options)) return;
  overlay.fill(kWhite);
  SaveStudImage(overlay, options, "sstuds~.bmp", errors::kBuilderStudImages, log);
}

Image AnimationHandOver(const Image& result) {
  if (result.empty()) return Image(300, 300, kWhite);
  return Resample(result, 300, 300, ResampleFilter::Nearest);
}

}  // namespace tessellora
