// The renderer: shade arithmetic, brick and bead geometry, the stud overlay
// and the Builder's stud images.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/Colour.h"
#include "core/Files.h"
#include "imaging/Imaging.h"
#include "render/Drawing.h"
#include "render/Renderer.h"
#include "support/TestSupport.h"

namespace tessellora {
namespace {

// A "Lego" table of the given colours with the default shades (5, 4).
ColourTable TableOf(const std::vector<Rgb>& colours) {
  ColourTable table;
  table.Allocate(static_cast<int>(colours.size()), 1);
  table.LibraryName = Library::Lego;
  for (size_t c = 0; c < colours.size(); ++c) {
    table.ColourRGB[c] = colours[c];
    table.ColourValues[c] = DisplayValue(colours[c]);
  }
  ComputeColourShades(table, 5, 4);
  return table;
}

LayoutGrid LayoutOf(int width, int height, std::initializer_list<std::array<int, 5>> bricks) {
  LayoutGrid layout(width, height);
  for (const auto& b : bricks) layout(b[0], b[1]) = {b[2], b[3], b[4]};  // x, y, colour, across, down
  return layout;
}

Rgb At(const Image& image, int x, int y) {
  return RgbOf(image.at(x, y));
}

Image LoadBmp(const std::string& path) {
  auto loaded = LoadPicture(path);
  EXPECT_TRUE(loaded.ok()) << path;
  return loaded ? loaded->image : Image();
}

// The part of `picture` at (x, y) of the size of `part` equals `part`.
bool Shows(const Image& picture, const Image& part, int x, int y) {
  for (int j = 0; j < part.height(); ++j) {
    for (int i = 0; i < part.width(); ++i) {
      if ((picture.at(x + i, y + j) & 0xFFFFFFu) != (part.at(i, j) & 0xFFFFFFu)) return false;
    }
  }
  return true;
}

Image StudAt(StudPicture which, int size) {
  return Resample(StudPictureOf(which), size, size, ResampleFilter::Nearest);
}

// ---------------------------------------------------------------------------
// Shades

struct ShadeCase {
  Rgb colour;
  int depth;
  int shade;
  Rgb dark;
  Rgb light;
};

// Worked by hand, defaults g = 5 x 4 x 2 / 100 = 0.4 unless given:
//  (200, 100, 50): r = round(77.6) = 78, g' = round(38.8) = 39, b = round(19.4) = 19;
//    V = 78, m = 19, S = 59 x 99 div 78 = 74, H = 20 x 60 div 59 = 20.
//    dark v = round(46.8) = 47, k = 20: t = 47 - 139120 div 5940 = 24,
//    p = 47 - 3478 div 99 = 12 -> (47, 24, 12) -> (121, 62, 31).
//    light v = 99: t = 99 - 49 = 50, p = 99 - 74 = 25 -> (255, 129, 64).
//  (200, 50, 100): H = -20 x 60 div 59 = -20 (truncated, not -21) -> 340, sector 5
//    (v, p, q), k = 40: q = 47 - 139120 div 5940 = 24 -> dark (121, 31, 62).
//  (0, 120, 60): g' = V = 47, b = 23, H = 23 x 60 div 47 + 120 = 149, sector 2
//    (p, v, t): dark v = 28, t = 28 - 85932 div 5940 = 14 -> (0, 72, 36).
//  Black: value 0, light raised to 5 -> round(5 / 99 x 255) = 13.
//  Grey 13 (V = 5) with 5 x 3: dark 5 x 0.7 = 3.5 -> 4 -> 10; light 6.5 -> 6
//    (half to even) -> 15.
//  Grey 116 (V = 45) with 5 x 3: dark 45 x 0.7 = 31.5 -> 32 -> 82 (45 x
//    (1 - 0.3) in doubles is just below 31.5 and gives 31); light 58.5 -> 58 -> 149.
//  Grey 13 with 5 x 5: dark 2.5 -> 2 -> 5; light 7.5 -> 8 -> 21.
//  Red with 10 x 12: g = 2.4, dark value negative, clamped to 0.
const ShadeCase kShadeCases[] = {
    {{255, 0, 0}, 5, 4, {152, 0, 0}, {255, 0, 0}},
    {{200, 100, 50}, 5, 4, {121, 62, 31}, {255, 129, 64}},
    {{200, 50, 100}, 5, 4, {121, 31, 62}, {255, 64, 129}},
    {{0, 120, 60}, 5, 4, {0, 72, 36}, {0, 170, 82}},
    {{0, 0, 0}, 5, 4, {0, 0, 0}, {13, 13, 13}},
    {{255, 255, 255}, 5, 4, {152, 152, 152}, {255, 255, 255}},
    {{13, 13, 13}, 5, 3, {10, 10, 10}, {15, 15, 15}},
    {{116, 116, 116}, 5, 3, {82, 82, 82}, {149, 149, 149}},
    {{13, 13, 13}, 5, 5, {5, 5, 5}, {21, 21, 21}},
    {{255, 0, 0}, 10, 12, {0, 0, 0}, {255, 0, 0}},
};

TEST(ComputeColourShades, IntegerHsvArithmetic) {
  for (const ShadeCase& c : kShadeCases) {
    ColourTable table = TableOf({c.colour});
    ComputeColourShades(table, c.depth, c.shade);
    ASSERT_EQ(table.ColourShades.size(), 1u);
    const std::string what =
        HexRgb(c.colour) + " at " + std::to_string(c.depth) + "x" + std::to_string(c.shade);
    EXPECT_EQ(table.ColourShades[0].dark, DisplayValue(c.dark)) << what;
    EXPECT_EQ(table.ColourShades[0].light, DisplayValue(c.light)) << what;
  }
}

// ---------------------------------------------------------------------------
// Picture size and bricks

TEST(RowPixels, ExtraFollowsCellAspect) {
  const struct {
    float aspect;
    int extra;
  } cases[] = {{1.0f, 0}, {1.2f, 4}, {0.6056783f, -8}, {0.4f, -12}};
  for (const auto& c : cases) {
    EXPECT_EQ(ExtraRowPixels(20, c.aspect), c.extra) << c.aspect;
    EXPECT_EQ(RowPixels(20, c.aspect), 20 + c.extra) << c.aspect;
  }
}

enum Paint { kFill, kLight, kDark, kBackground };

struct PixelCase {
  int x, y;
  Paint paint;
};

// Checks pixels against the brick colour, its clamped shades and white.
void ExpectPaint(const Image& picture, const ColourTable& table, int colour,
                 const std::vector<PixelCase>& cases, const std::string& what) {
  const auto c = static_cast<size_t>(colour);
  for (const PixelCase& p : cases) {
    uint32_t expected = render::kWhite;
    if (p.paint == kFill) expected = render::ClampTo254(DisplayValue(table.ColourRGB[c]));
    if (p.paint == kLight) expected = render::ClampTo254(table.ColourShades[c].light);
    if (p.paint == kDark) expected = render::ClampTo254(table.ColourShades[c].dark);
    EXPECT_EQ(HexRgb(At(picture, p.x, p.y)), HexRgb(RgbOf(expected)))
        << what << " at (" << p.x << ", " << p.y << ") paint " << p.paint;
  }
}

TEST(DrawBrick, LegoBrickEdgesWithOnePixelPen) {
  const ColourTable table = TableOf({{100, 150, 200}});
  RenderOptions options;
  const Image picture = RenderMosaic(LayoutOf(3, 2, {{0, 0, 0, 2, 1}}), table, options);
  ASSERT_EQ(picture.width(), 60);
  ASSERT_EQ(picture.height(), 40);
  // Light along the whole top row and down the left side but for its last
  // pixel; dark along the bottom row and up the right side to the row below
  // the top. Line ends are excluded, so nothing passes x = 40 or y = 20.
  ExpectPaint(picture, table, 0,
              {{0, 0, kLight},
               {20, 0, kLight},
               {39, 0, kLight},
               {0, 1, kLight},
               {0, 18, kLight},
               {0, 19, kDark},
               {1, 19, kDark},
               {39, 19, kDark},
               {39, 1, kDark},
               {39, 18, kDark},
               {1, 1, kFill},
               {38, 18, kFill},
               {40, 0, kBackground},
               {20, 20, kBackground},
               {39, 20, kBackground}},
              "2 x 1 brick");
}

TEST(DrawBrick, MinisteckPieceWithTwoPixelPen) {
  ColourTable table = TableOf({{100, 150, 200}});
  table.LibraryName = Library::Ministeck;
  RenderOptions options;
  options.Ministeck = true;
  const Image picture = RenderMosaic(LayoutOf(3, 3, {{1, 1, 0, 1, 1}}), table, options);
  // The 2-pixel pen extends right and down from the line; the light edge
  // starts one row above the piece (over the row above it).
  ExpectPaint(picture, table, 0,
              {{30, 30, kFill},
               {37, 37, kFill},
               {20, 19, kLight},
               {21, 19, kLight},
               {20, 30, kLight},
               {21, 37, kLight},
               {20, 39, kDark},
               {37, 38, kDark},
               {38, 21, kDark},
               {39, 39, kDark},
               {19, 30, kBackground},
               {30, 18, kBackground},
               {40, 30, kBackground},
               {30, 40, kBackground}},
              "Ministeck 1 x 1");
}

TEST(DrawBrick, SidewaysPlatesAreEightPixelRowsAtTwenty) {
  const ColourTable table = TableOf({{100, 150, 200}});
  RenderOptions options;
  options.CellAspect = 0.4f;
  options.Sideways = true;
  const Image picture = RenderMosaic(LayoutOf(6, 3, {{1, 1, 0, 4, 1}}), table, options);
  ASSERT_EQ(picture.width(), 120);
  ASSERT_EQ(picture.height(), 24);
  // The 1 x 4 plate fills x 20..99, y 8..15: 80 x 8 pixels.
  ExpectPaint(picture, table, 0,
              {{20, 8, kLight},
               {99, 8, kLight},
               {20, 14, kLight},
               {20, 15, kDark},
               {99, 15, kDark},
               {60, 12, kFill},
               {60, 7, kBackground},
               {60, 16, kBackground},
               {19, 12, kBackground},
               {100, 12, kBackground}},
              "sideways plate");
}

TEST(DrawBrick, DuploBrickOfTwoRowsGetsTwiceTheExtra) {
  const ColourTable table = TableOf({{100, 150, 200}});
  for (const bool duplo : {true, false}) {
    RenderOptions options;
    options.CellAspect = 1.2f;  // rows of 24 pixels at 20
    options.Sideways = true;
    options.IsDuplo = duplo;
    const Image picture = RenderMosaic(LayoutOf(2, 3, {{0, 0, 0, 2, 2}, {0, 2, 0, 2, 1}}), table, options);
    ASSERT_EQ(picture.height(), 72);
    // DUPLO: bottom = 40 + 2 x 4 = 48 = two rows; otherwise 40 + 4 = 44.
    const int bottom = duplo ? 48 : 44;
    ExpectPaint(picture, table, 0, {{10, bottom - 1, kDark}, {10, bottom - 2, kFill}},
                duplo ? "DUPLO" : "not DUPLO");
    if (!duplo) ExpectPaint(picture, table, 0, {{10, 44, kBackground}, {10, 47, kBackground}}, "gap");
    // The brick of the third row starts at 2 x 24.
    ExpectPaint(picture, table, 0, {{10, 48, kLight}, {10, 49, kFill}}, "third row");
  }
}

TEST(DrawBrick, BeadsAreDiscsWithTubeHoles) {
  const ColourTable table = TableOf({{100, 150, 200}});
  const struct {
    StudDisplay display;
    bool show3D;
    Paint centre;
  } cases[] = {{StudDisplay::Brick, true, kFill},
               {StudDisplay::Pearl, true, kFill},
               {StudDisplay::Tube, true, kDark},
               {StudDisplay::Tube, false, kBackground}};
  for (const auto& c : cases) {
    RenderOptions options;
    options.IsBeads = true;
    options.Display = c.display;
    options.Show3D = c.show3D;
    const Image picture = RenderMosaic(LayoutOf(1, 1, {{0, 0, 0, 1, 1}}), table, options);
    const std::string what =
        "display " + std::to_string(static_cast<int>(c.display)) + (c.show3D ? " 3D" : " flat");
    // Corners stay background, the outline is dark, the body the colour.
    ExpectPaint(picture, table, 0,
                {{0, 0, kBackground},
                 {19, 0, kBackground},
                 {19, 19, kBackground},
                 {10, 0, kDark},
                 {0, 10, kDark},
                 {10, 19, kDark},
                 {10, 2, kFill},
                 {10, 10, c.centre}},
                what);
    // The hole is inset by round(20 / 4) = 5 with a dark outline.
    if (c.display == StudDisplay::Tube)
      ExpectPaint(picture, table, 0, {{10, 5, kDark}, {10, 4, kFill}}, what);
  }
}

TEST(DrawBrick, NothingWhileIteratingOrWithPictureBricks) {
  const ColourTable table = TableOf({{100, 150, 200}});
  for (const bool iterating : {true, false}) {
    RenderOptions options;
    options.Iterating = iterating;
    options.UsePictures = !iterating;
    const Image picture = RenderMosaic(LayoutOf(2, 2, {{0, 0, 0, 2, 2}}), table, options);
    EXPECT_EQ(picture, Image(40, 40, render::kWhite)) << iterating;
  }
}

TEST(RenderMosaic, BeadsOverTheBlurredSource) {
  const ColourTable table = TableOf({{100, 150, 200}});
  const Image source(10, 10, DisplayValue(200, 0, 0));
  RenderOptions options;
  options.StudPixels = 8;
  options.IsBeads = true;
  options.ShowOrigBead = true;
  options.BeadBackground = &source;
  const Image picture = RenderMosaic(LayoutOf(5, 5, {{4, 4, 0, 1, 1}}), table, options);
  ASSERT_EQ(picture.width(), 40);
  // The middle keeps the source colour; the edges fade towards the white margin.
  EXPECT_EQ(At(picture, 20, 20), (Rgb{200, 0, 0}));
  const Rgb corner = At(picture, 0, 0);
  EXPECT_GT(corner.red, 200);
  EXPECT_GT(corner.green, 40);
  // The bead is still drawn over it.
  EXPECT_EQ(At(picture, 36, 36), (Rgb{100, 150, 200}));

  // Enlarged in bands of rows, the ground is what resampling the blurred
  // source at once gives (96 x 80 pixels: two bands).
  Image stripes(10, 10, DisplayValue(200, 0, 0));
  for (int y = 0; y < 10; ++y) stripes.at(y, y) = DisplayValue(0, 90, 250);
  options.BeadBackground = &stripes;
  EXPECT_EQ(RenderMosaic(LayoutOf(12, 10, {}), table, options),
            Resample(render::BlurWithWhiteMargin(stripes), 96, 80, ResampleFilter::Linear));

  // Without the option, or for bricks, the ground is white.
  options.ShowOrigBead = false;
  EXPECT_EQ(At(RenderMosaic(LayoutOf(5, 5, {}), table, options), 20, 20), (Rgb{255, 255, 255}));
  options.ShowOrigBead = true;
  options.IsBeads = false;
  EXPECT_EQ(At(RenderMosaic(LayoutOf(5, 5, {}), table, options), 20, 20), (Rgb{255, 255, 255}));
}

// A cancel during the drawing stops it after the row being drawn: the rows
// below stay white, and the progress moved row by row up to there.
TEST(RenderMosaic, ACancelStopsTheDrawingAfterTheCurrentRow) {
  const ColourTable table = TableOf({{100, 150, 200}});
  LayoutGrid layout(4, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 4; ++x) layout(x, y) = {0, 1, 1};
  Progress progress;
  progress.SetListener([](const Progress& p) {
    if (p.Position() == 3) const_cast<Progress&>(p).Cancel();
  });
  RenderOptions options;
  options.StudPixels = 8;
  options.progress = &progress;
  const Image picture = RenderMosaic(layout, table, options);
  EXPECT_EQ(progress.Maximum(), 10);
  EXPECT_EQ(At(picture, 4, 3 * 8 + 4), (Rgb{100, 150, 200}));  // row 3 was being drawn
  EXPECT_EQ(At(picture, 4, 4 * 8 + 4), (Rgb{255, 255, 255}));  // row 4 never was

  // The stud overlay does not start on a cancelled picture.
  Image copy = picture;
  BuilderScale builder;
  RenderStuds(copy, layout, options, builder);
  EXPECT_EQ(copy, picture);
}

// ---------------------------------------------------------------------------
// Stud overlay

TEST(RenderStuds, WhiteBrickIsClampedAndEmptyCellsShowTheCheckerboard) {
  const ColourTable table = TableOf({{255, 255, 255}});
  RenderOptions options;
  const LayoutGrid layout = LayoutOf(3, 2, {{0, 0, 0, 2, 1}});
  Image picture = RenderMosaic(layout, table, options);
  EXPECT_EQ(At(picture, 10, 10), (Rgb{254, 254, 254}));
  EXPECT_EQ(At(picture, 0, 0), (Rgb{254, 254, 254}));  // the light edge too
  EXPECT_EQ(At(picture, 50, 10), (Rgb{255, 255, 255}));

  BuilderScale builder;
  RenderStuds(picture, layout, options, builder);
  // Squares of q = round(20 / 2 + 1) = 11; (i, j) with i + j odd are 230.
  EXPECT_EQ(At(picture, 41, 0), (Rgb{230, 230, 230}));   // i = 3, j = 0
  EXPECT_EQ(At(picture, 45, 0), (Rgb{250, 250, 250}));   // i = 4
  EXPECT_EQ(At(picture, 41, 11), (Rgb{250, 250, 250}));  // i = 3, j = 1
  EXPECT_EQ(At(picture, 34, 30), (Rgb{230, 230, 230}));  // i = 3, j = 2
  const int stud = StudAt(StudPicture::BrickStud, 20).at(10, 10) & 0xFF;
  EXPECT_EQ(At(picture, 10, 10).red, 254 * stud / 255);
}

TEST(RenderStuds, OverlayIsMultipliedOnlyIn3DWithoutWallsOrMinisteck) {
  const ColourTable table = TableOf({{100, 150, 200}});
  const LayoutGrid layout = LayoutOf(3, 2, {{0, 0, 0, 2, 1}, {0, 1, 0, 1, 1}});
  const struct {
    bool show3D, sideways, ministeck, multiplied;
  } cases[] = {{true, false, false, true},
               {false, false, false, false},
               {true, true, false, false},
               {true, false, true, false}};
  for (const auto& c : cases) {
    RenderOptions options;
    options.Show3D = c.show3D;
    options.Sideways = c.sideways;
    options.Ministeck = c.ministeck;
    const Image flat = RenderMosaic(layout, table, options);
    Image picture = flat;
    BuilderScale builder;
    RenderStuds(picture, layout, options, builder);
    const std::string what = std::string(c.show3D ? "3D" : "flat") + (c.sideways ? " wall" : "") +
                             (c.ministeck ? " Ministeck" : "");
    if (!c.multiplied) {
      EXPECT_EQ(picture, flat) << what;
      continue;
    }
    const Image stud = StudAt(StudPicture::BrickStud, 20);
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{30, 12}, std::pair{12, 30}}) {
      const int o = static_cast<int>(stud.at(x % 20, y % 20) & 0xFF);
      const Rgb before = At(flat, x, y);
      EXPECT_EQ(At(picture, x, y), (Rgb{before.red * o / 255, before.green * o / 255, before.blue * o / 255}))
          << what << " at " << x << ", " << y;
    }
  }
}

TEST(RenderStuds, StudPictureFollowsDisplayChoiceAndDuplo) {
  const ColourTable table = TableOf({{100, 150, 200}});
  const LayoutGrid layout = LayoutOf(3, 2, {{0, 0, 0, 2, 1}});
  const struct {
    StudDisplay display;
    bool duplo;
    StudPicture expected;
  } cases[] = {{StudDisplay::Brick, false, StudPicture::BrickStud},
               {StudDisplay::Tube, false, StudPicture::Bead},
               {StudDisplay::Pearl, false, StudPicture::Pearl},
               {StudDisplay::Brick, true, StudPicture::Dup},
               {StudDisplay::Pearl, true, StudPicture::Dup}};
  for (const auto& c : cases) {
    test::ScratchFolder folder;
    RenderOptions options;
    options.Display = c.display;
    options.IsDuplo = c.duplo;
    options.TempFolder = folder.path();
    BuilderScale builder;
    Logbook log;
    ASSERT_TRUE(WriteBuilderStudPictures(layout, options, builder, log));
    const Image studs = LoadBmp(folder.File("studs~.bmp"));
    const Image expected = StudAt(c.expected, 20);
    const std::string what =
        "display " + std::to_string(static_cast<int>(c.display)) + (c.duplo ? " DUPLO" : "");
    // Every covered cell, not only the anchor, carries a stud.
    EXPECT_TRUE(Shows(studs, expected, 0, 0)) << what;
    EXPECT_TRUE(Shows(studs, expected, 20, 0)) << what;
    EXPECT_FALSE(Shows(studs, expected, 40, 0)) << what;
  }
}

TEST(RenderStuds, BeadsStandOnPegsUnderEveryCell) {
  const ColourTable table = TableOf({{100, 150, 200}});
  const LayoutGrid layout = LayoutOf(3, 2, {{0, 0, 0, 1, 1}});
  test::ScratchFolder folder;
  RenderOptions options;
  options.IsBeads = true;
  options.Display = StudDisplay::Tube;
  options.TempFolder = folder.path();
  BuilderScale builder;
  Logbook log;
  ASSERT_TRUE(WriteBuilderStudPictures(layout, options, builder, log));
  const Image pegs = LoadBmp(folder.File("cstuds~.bmp"));
  const Image studs = LoadBmp(folder.File("studs~.bmp"));
  const Image peg = StudAt(StudPicture::Peg2, 20);
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Shows(pegs, peg, i * 20, j * 20)) << i << ", " << j;
  }
  EXPECT_TRUE(Shows(studs, StudAt(StudPicture::Bead, 20), 0, 0));
  EXPECT_TRUE(Shows(studs, peg, 20, 0));
}

TEST(RenderStuds, WritesTheFourStudImagesOnlyWhenAsked) {
  const ColourTable table = TableOf({{100, 150, 200}});
  // Eight rows of 20 pixels: the Builder's picture at 12 pixels a stud is
  // 96 rows, made in more than one band.
  const LayoutGrid layout = LayoutOf(3, 8, {{0, 0, 0, 2, 1}, {0, 1, 6, 1, 2}});
  test::ScratchFolder folder;
  RenderOptions options;
  options.TempFolder = folder.path();
  const Image flat = RenderMosaic(layout, table, options);
  Image picture = flat;
  BuilderScale builder;
  RenderStuds(picture, layout, options, builder);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));  // the mosaic writes no scratch

  Logbook log;
  ASSERT_TRUE(WriteBuilderStudPictures(layout, options, builder, log));
  EXPECT_TRUE(log.Lines().empty());
  const Image checker = LoadBmp(folder.File("cstuds~.bmp"));
  const Image studs = LoadBmp(folder.File("studs~.bmp"));
  const Image builderStuds = LoadBmp(folder.File("bstuds~.bmp"));
  const Image blank = LoadBmp(folder.File("sstuds~.bmp"));
  ASSERT_EQ(checker.width(), 60);
  ASSERT_EQ(checker.height(), 160);
  EXPECT_EQ(At(checker, 5, 5), (Rgb{250, 250, 250}));
  EXPECT_EQ(At(checker, 12, 5), (Rgb{230, 230, 230}));
  // studs~ is the overlay that was multiplied into the picture.
  for (int y = 0; y < 160; ++y) {
    for (int x = 0; x < 60; ++x) {
      const Rgb f = At(flat, x, y);
      const Rgb o = At(studs, x, y);
      ASSERT_EQ(At(picture, x, y), (Rgb{f.red * o.red / 255, f.green * o.green / 255, f.blue * o.blue / 255}))
          << x << ", " << y;
    }
  }
  // The Builder's images at 12 pixels per stud, as the whole overlay
  // resampled at once would be; the last one blank.
  EXPECT_EQ(builderStuds, DropAlpha(Resample(studs, 36, 96, ResampleFilter::Linear)));
  EXPECT_EQ(blank, Image(36, 96, render::kWhite));
}

TEST(RenderStuds, FailedWritesAreLoggedAndRenderingGoesOn) {
  const ColourTable table = TableOf({{100, 150, 200}});
  const LayoutGrid layout = LayoutOf(2, 2, {{0, 0, 0, 1, 1}});
  test::ScratchFolder folder;
  for (const std::string& temp : {folder.File("missing"), std::string()}) {
    RenderOptions options;
    options.TempFolder = temp;
    const Image flat = RenderMosaic(layout, table, options);
    Image picture = flat;
    BuilderScale builder;
    RenderStuds(picture, layout, options, builder);
    Logbook log;
    EXPECT_FALSE(WriteBuilderStudPictures(layout, options, builder, log));
    // Each line: the code, then the file and the reason.
    std::vector<std::string> logged;
    for (const std::string& line : log.Lines()) logged.push_back(line.substr(line.find("Error ")));
    if (temp.empty()) {
      EXPECT_TRUE(logged.empty());  // no folder: nothing written, nothing logged
    } else {
      std::vector<std::string> expected;
      for (const auto& [code, name] :
           {std::pair{"E021", "cstuds~"}, {"E022", "studs~"}, {"E023", "bstuds~"}, {"E023", "sstuds~"}}) {
        expected.push_back(std::string("Error ") + code + ": Cannot write " + temp + "/" + name +
                           ".bmp: No such file or directory");
      }
      EXPECT_EQ(logged, expected);
    }
    EXPECT_NE(picture, flat);
    EXPECT_FALSE(DirectoryExists(folder.File("missing")));
  }
}

TEST(RenderStuds, BuilderScale) {
  const ColourTable table = TableOf({{100, 150, 200}});
  const struct {
    int studPixels, width, height;
    float aspect;
    BuilderScale before, after;
    bool rescaled;
  } cases[] = {
      {8, 8, 8, 1.0f, {12, 12}, {8, 8}, false},     // 8 x 8 at 8 keeps 8, no rescaling
      {12, 3, 2, 1.0f, {12, 12}, {12, 12}, false},  // equal sizes: nothing to do
      {20, 3, 2, 1.0f, {12, 12}, {12, 12}, true},   // larger studs: the overlay goes to 12
      {20, 3, 2, 1.0f, {8, 8}, {12, 12}, true},     //
      {10, 3, 2, 1.0f, {6, 6}, {12, 12}, true},     // a smaller Builder scale is reset to 12
      {10, 3, 2, 1.2f, {12, 12}, {10, 12}, false},  // rows round(10 x 1.2)
      {20, 3, 2, 1.2f, {12, 12}, {12, 14}, true},   // rows round(12 x 1.2)
  };
  for (const auto& c : cases) {
    LayoutGrid layout(c.width, c.height);
    layout(0, 0) = {0, 1, 1};
    test::ScratchFolder folder;
    RenderOptions options;
    options.StudPixels = c.studPixels;
    options.CellAspect = c.aspect;
    options.TempFolder = folder.path();
    Image picture = RenderMosaic(layout, table, options);
    BuilderScale builder = c.before;
    RenderStuds(picture, layout, options, builder);
    BuilderScale written = c.before;
    Logbook log;
    ASSERT_TRUE(WriteBuilderStudPictures(layout, options, written, log));
    EXPECT_EQ(written.RowPixels, builder.RowPixels);
    const std::string what = "S " + std::to_string(c.studPixels) + " Builder " +
                             std::to_string(c.before.StudPixels) + " aspect " + std::to_string(c.aspect);
    EXPECT_EQ(builder.StudPixels, c.after.StudPixels) << what;
    EXPECT_EQ(builder.RowPixels, c.after.RowPixels) << what;
    const Image studs = LoadBmp(folder.File("studs~.bmp"));
    const Image builderStuds = LoadBmp(folder.File("bstuds~.bmp"));
    if (c.rescaled) {
      EXPECT_EQ(builderStuds.width(), 12 * c.width) << what;
      EXPECT_EQ(builderStuds.height(), c.after.RowPixels * c.height) << what;
    } else {
      EXPECT_EQ(builderStuds, studs) << what;
    }
  }
}

// ---------------------------------------------------------------------------
// Hand-over, stud pictures, BMP files

TEST(AnimationHandOver, NearestNeighbourTo300) {
  Image picture(600, 400, DisplayValue(200, 0, 0));
  for (int y = 0; y < 400; ++y) {
    for (int x = 300; x < 600; ++x) picture.at(x, y) = DisplayValue(0, 0, 200);
  }
  const Image small = AnimationHandOver(picture);
  ASSERT_EQ(small.width(), 300);
  ASSERT_EQ(small.height(), 300);
  EXPECT_EQ(At(small, 149, 0), (Rgb{200, 0, 0}));
  EXPECT_EQ(At(small, 150, 299), (Rgb{0, 0, 200}));  // no blend at the border
}

TEST(StudPictures, FiftySquareLightGreysOnLightGround) {
  for (const StudPicture which :
       {StudPicture::BrickStud, StudPicture::Bead, StudPicture::Pearl, StudPicture::Dup, StudPicture::Peg2}) {
    const Image& picture = StudPictureOf(which);
    ASSERT_EQ(picture.width(), 50);
    ASSERT_EQ(picture.height(), 50);
    int darkest = 255;
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 50; ++x) {
        const uint32_t p = picture.at(x, y);
        ASSERT_EQ(AlphaOf(p), 255);
        ASSERT_TRUE(RedOf(p) == GreenOf(p) && GreenOf(p) == BlueOf(p));
        darkest = std::min(darkest, RedOf(p));
      }
    }
    EXPECT_GE(darkest, 150) << static_cast<int>(which);
    EXPECT_LT(darkest, 235) << static_cast<int>(which);  // there is a picture
    EXPECT_GE(RedOf(picture.at(0, 0)), 240) << static_cast<int>(which);
  }
}

// resources/studs holds the pictures as drawn, under the names the stud tool
// gives them.
TEST(StudPictures, ShippedFilesAreTheDrawing) {
  const std::string folder = std::string(TESSELLORA_SAMPLES) + "/../studs/";
  const std::pair<StudPicture, const char*> pictures[] = {{StudPicture::BrickStud, "BrickStud"},
                                                          {StudPicture::Bead, "Bead"},
                                                          {StudPicture::Pearl, "Pearl"},
                                                          {StudPicture::Dup, "Dup"},
                                                          {StudPicture::Peg2, "Peg2"}};
  for (const auto& [which, name] : pictures) {
    auto shipped = LoadPicture(folder + name + ".png");
    ASSERT_TRUE(shipped.ok()) << shipped.error();
    EXPECT_EQ(shipped->image, StudPictureOf(which)) << name;
  }
}

TEST(SaveBmp, StreamsTheBytesOfEncodeBmp) {
  test::ScratchFolder folder;
  Image picture(7, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 7; ++x) picture.at(x, y) = DisplayValue(x * 30, y * 80, 255 - x * 20);
  }
  ASSERT_TRUE(SaveBmp(picture, folder.File("p.bmp")).ok());
  EXPECT_EQ(LoadBmp(folder.File("p.bmp")), picture);
  EXPECT_EQ(test::ReadFile(folder.File("p.bmp")), EncodeBmp(picture).value());
}

}  // namespace
}  // namespace tessellora
