// CreateLayers and CreateMinisteckLayers: the stud ground and one picture
// per ticked colour, its bricks drawn flat and white made transparent; the
// studs multiplied in for LEGO-type bricks.

#include <algorithm>
#include <cstdio>
#include <new>

#include "builder/BuilderModel.h"
#include "core/Numbers.h"
#include "imaging/Imaging.h"
#include "render/Drawing.h"

namespace tessellora {

namespace {

constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;

struct LayerGeometry {
  int columns = 0;
  int rows = 0;
  int stud = 0;
  int row = 0;
  int width() const { return columns * stud; }
  int height() const { return rows * row; }
};

// One brick of a layer at (left, top), width x height pixels, in colours
// clamped to 254 so that no brick pixel is taken for the transparent white.
void DrawLayerBrick(Image& picture, int left, int top, int width, int height, int colour,
                    const ColourTable& table, const RenderOptions& options) {
  const auto c = static_cast<size_t>(colour);
  const uint32_t fill = render::ClampTo254(DisplayValue(table.ColourRGB[c]));
  const ColourShade shade = c < table.ColourShades.size() ? table.ColourShades[c] : ColourShade{fill, fill};
  const uint32_t dark = render::ClampTo254(shade.dark);
  const uint32_t light = render::ClampTo254(shade.light);
  const int right = left + width;
  const int bottom = top + height;
  if (options.IsBeads) {
    render::FillEllipse(picture, left, top, right, bottom, dark, fill);
    if (options.Display == StudDisplay::Tube) {
      // The hole stays a bead's, not the see-through white.
      const int inset = Round(height / 4.0);
      render::FillEllipse(picture, left + inset, top + inset, right - inset, bottom - inset, dark,
                          options.Show3D ? dark : render::Grey(254));
    }
    return;
  }
  render::FillRect(picture, left, top, right, bottom, fill);
  render::Pen lightPen(picture, 1, light);
  lightPen.MoveTo(left, bottom - 2);
  lightPen.LineTo(left, top);
  lightPen.LineTo(right, top);
  render::Pen darkPen(picture, 1, dark);
  darkPen.MoveTo(left, bottom - 1);
  darkPen.LineTo(right - 1, bottom - 1);
  darkPen.LineTo(right - 1, top);
}

// The stud layer multiplied into the bricks: the studs at the Builder's
// scale, plain white for a wall, plain 254 grey without 3D.
Image StudLayer(const BuilderTarget& target, const LayerGeometry& geometry) {
  const RenderOptions& options = target.render;
  if (!options.Show3D) return Image(geometry.width(), geometry.height(), render::Grey(254));
  if (options.Sideways) return Image(geometry.width(), geometry.height(), render::kWhite);
  return StudOverlayPicture(target.layout, options, true, geometry.width(), geometry.height());
}

void MultiplyStuds(Image& picture, const Image& studs);

BuilderLayer ColourLayer(const BuilderTarget& target, const LayerGeometry& geometry, const Image& studs,
                         int colour) {
  const ColourTable& table = target.table;
  const LayoutGrid& layout = target.layout;
  BuilderLayer layer;
  layer.colour = colour;
  layer.name = table.ColourNames[static_cast<size_t>(colour)];
  layer.picture = Image(geometry.width(), geometry.height(), render::kWhite);
  for (int x = 0; x < layout.Width(); ++x) {
    for (int y = 0; y < layout.Height(); ++y) {
      const LayoutCell& cell = layout(x, y);
      if (cell.colour != colour || cell.across <= 0 || cell.down <= 0) continue;
      const int left = x * geometry.stud;
      const int top = y * geometry.row;
      const int width = cell.across * geometry.stud;
      const int height = cell.down * geometry.row;
      if (x + cell.across > layout.Width() || y + cell.down > layout.Height()) {
        char line[160];
        std::snprintf(line, sizeof line, "Builder CreateLayers: %d %d %d %d %d %d %d %d", x, y,
                      layout.Width(), layout.Height(), left, top, width, height);
        target.log.LogMessage(line);
      }
      DrawLayerBrick(layer.picture, left, top, width, height, colour, table, target.render);
    }
  }
  MultiplyStuds(layer.picture, studs);
  return layer;
}

// Runs of bricks get the studs multiplied in; the white between them
// becomes transparent.
void MultiplyStuds(Image& picture, const Image& studs) {
  const int width = picture.width();
  for (int y = 0; y < picture.height(); ++y) {
    uint32_t* out = picture.row(y);
    const uint32_t* over = studs.row(y);
    for (int x = 0; x < width;) {
      if (out[x] == render::kWhite) {
        out[x++] = kTransparentWhite;
        continue;
      }
      int end = x + 1;
      while (end < width && out[end] != render::kWhite) ++end;
      render::MultiplyRow(out + x, over + x, end - x);
      x = end;
    }
  }
}

// A Ministeck colour layer: straight pieces with their 2-pixel edges, each
// L-shape drawn whole at its corner; no studs.
BuilderLayer MinisteckColourLayer(const BuilderTarget& target, const LayerGeometry& geometry, int colour) {
  const ColourTable& table = target.table;
  const LayoutGrid& layout = target.layout;
  RenderOptions options = target.render;
  options.StudPixels = geometry.stud;
  options.Ministeck = true;
  options.IsBeads = false;
  options.Iterating = false;
  options.UsePictures = false;
  BuilderLayer layer;
  layer.colour = colour;
  layer.name = table.ColourNames[static_cast<size_t>(colour)];
  layer.picture = Image(geometry.width(), geometry.height(), render::kWhite);
  for (int x = 0; x < layout.Width(); ++x) {
    for (int y = 0; y < layout.Height(); ++y) {
      const LayoutCell& cell = layout(x, y);
      if (cell.colour != colour) continue;
      if (cell.across == kLShapeAcross && cell.down >= 1 && cell.down <= 4) {
        DrawLShape(layer.picture, x, y, cell.down, colour, table, options);
      } else if (cell.across > 0 && cell.down > 0) {
        DrawBrick(layer.picture, x * geometry.stud, y * geometry.stud, cell.across * geometry.stud,
                  cell.down * geometry.stud, colour, table, options);
      }
    }
  }
  for (int y = 0; y < layer.picture.height(); ++y) {
    uint32_t* out = layer.picture.row(y);
    std::replace(out, out + layer.picture.width(), render::kWhite, kTransparentWhite);
  }
  return layer;
}

using MakeLayer = BuilderLayer (*)(const BuilderTarget&, const LayerGeometry&, const Image& studs,
                                   int colour);

Result<BuilderLayers> BuildLayers(const BuilderTarget& target, Progress& progress, bool withStuds,
                                  MakeLayer makeLayer) {
  const LayoutGrid& layout = target.layout;
  const ColourTable& table = target.table;
  const LayerGeometry geometry{layout.Width(), layout.Height(), target.scale.StudPixels,
                               target.scale.RowPixels};
  if (geometry.columns <= 0 || geometry.rows <= 0 || geometry.stud <= 0 || geometry.row <= 0)
    return Error{"There is no mosaic to build."};
  if (static_cast<int64_t>(geometry.width()) * geometry.height() > kMaxPicturePixels)
    return Error{"The mosaic size is too large for the Mosaic Builder."};

  std::vector<int> colours;
  for (int c = 0; c < table.ColourCount; ++c) {
    if (static_cast<size_t>(c) < table.Active.size() && table.Active[static_cast<size_t>(c)] != 0 &&
        static_cast<size_t>(c) < table.ColourNames.size())
      colours.push_back(c);
  }
  try {
    BuilderLayers layers;
    layers.studPixels = geometry.stud;
    layers.rowPixels = geometry.row;
    progress.Start(static_cast<int>(colours.size()), "");
    layers.background = StudOverlayPicture(layout, target.render, false, geometry.width(), geometry.height());
    const Image studs = withStuds ? StudLayer(target, geometry) : Image();
    for (const int colour : colours) {
      if (progress.Cancelled()) return Error{"The building of the layers was cancelled."};
      layers.layers.push_back(makeLayer(target, geometry, studs, colour));
      progress.Step();
    }
    return layers;
  } catch (const std::bad_alloc&) {
    return Error{"The mosaic size is too large for the Mosaic Builder."};
  }
}

}  // namespace

Result<BuilderLayers> CreateLayers(const BuilderTarget& target, Progress& progress) {
  if (target.flavour != BuilderFlavour::Bricks)
    return Error{"The layers of this kind of mosaic cannot be built yet."};
  return BuildLayers(target, progress, true, ColourLayer);
}

Result<BuilderLayers> CreateMinisteckLayers(const BuilderTarget& target, Progress& progress) {
  if (target.flavour != BuilderFlavour::Ministeck)
    return Error{"The layers of this kind of mosaic cannot be built as Ministeck pieces."};
  return BuildLayers(target, progress, false,
                     [](const BuilderTarget& t, const LayerGeometry& g, const Image&, int colour) {
                       return MinisteckColourLayer(t, g, colour);
                     });
}

}  // namespace tessellora
