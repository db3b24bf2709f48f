#pragma once
// The renderer: a finished layout becomes the result picture. Bricks are
// rectangles in their colour with a light top-left and a dark bottom-right
// edge, beads are discs; a stud overlay multiplied into the picture gives
// the 3D look.

#include <string>

#include "core/Image.h"
#include "core/Logbook.h"
#include "core/MosaicSettings.h"
#include "core/Progress.h"
#include "tables/ColourTable.h"
#include "tables/LayoutGrid.h"

namespace tessellora {

struct RenderOptions {
  int StudPixels = 20;      // pixels per stud across
  float CellAspect = 1.0f;  // cell height / width (walls: 1.2, 0.6056783 or 0.4)
  bool Show3D = true;       // "Show brick in 3D"
  StudDisplay Display = StudDisplay::Brick;
  bool ShowOrigBead = false;  // "Show original in beads mosaic"
  bool IsBeads = false;
  bool IsDuplo = false;      // every shape is a DUPLO part
  bool Ministeck = false;    // the library is "Ministeck"
  bool Sideways = false;     // "Bricked like a wall"
  bool Iterating = false;    // colour limiting runs its rounds: draw nothing
  bool UsePictures = false;  // the photo mosaic draws pictures instead of bricks
  // The cropped source picture (no alpha) behind a beads mosaic when
  // ShowOrigBead is on; may be null.
  const Image* BeadBackground = nullptr;
  // Folder for the stud pictures the Builder reads (WriteBuilderStudPictures).
  std::string TempFolder;
  // Moved after every row of bricks; its cancel, asked after every row and
  // between the steps of the stud overlay, stops the drawing (the picture is
  // then unfinished), so a cancel is seen within moments even for the
  // largest mosaics. May be null.
  Progress* progress = nullptr;
};

// Extra pixels of a cell row: Round(StudPixels x (CellAspect - 1)).
int ExtraRowPixels(int studPixels, float cellAspect);
// Pixels of one cell row: StudPixels + ExtraRowPixels.
int RowPixels(int studPixels, float cellAspect);

// Dark and light shades of every colour from the two 3D settings ("Depth
// intensity" 1..10, "Shade colour depth" 2..12), in integer HSV.
void ComputeColourShades(ColourTable& table, int depthIntensity, int shadeDepth);

// The result picture of the layout: white background (or the blurred source
// for beads), every brick drawn with DrawBrick, row by row.
Image RenderMosaic(const LayoutGrid& layout, const ColourTable& table, const RenderOptions& options);

// One brick: left, width and height in pixels (cells x StudPixels), topCell
// the cell row x StudPixels.
void DrawBrick(Image& picture, int left, int topCell, int width, int height, int colour,
               const ColourTable& table, const RenderOptions& options);

// A Ministeck L-shape at its corner cell (x, y) in orientation k: its three
// cells filled as StudPixels squares on the cell grid (from pixel (x S, y S)), the
// outline drawn with a 2-pixel pen, light along the edges facing up and
// left, dark along those facing down and right.
void DrawLShape(Image& picture, int x, int y, int orientation, int colour, const ColourTable& table,
                const RenderOptions& options);

// The Builder's cell size; RenderStuds adjusts it.
struct BuilderScale {
  int StudPixels = 12;
  int RowPixels = 12;
};

// The Builder's cell size after a mosaic of `studPixels`: it follows the
// stud size down, and is brought back to 12 when the studs are larger.
BuilderScale BuilderScaleFor(int studPixels, float cellAspect, BuilderScale builder);

// The stud overlay (checkerboard or pegs where no brick lies, one stud
// picture per covered cell) multiplied into the result when 3D is on for a
// LEGO-type mosaic that is no wall; adjusts the Builder's scale. The overlay
// is made row by row: no second picture of the result's size is held.
void RenderStuds(Image& result, const LayoutGrid& layout, const RenderOptions& options,
                 BuilderScale& builder);

// The four stud pictures the Builder reads, written to options.TempFolder
// row by row: "cstuds~.bmp" (the ground alone), "studs~.bmp" (with the
// studs), "bstuds~.bmp" (the same at the Builder's scale) and "sstuds~.bmp"
// (a white blank of that size). Made when the Builder needs them, never by
// the mosaic itself. A picture that cannot be written logs
// errors::kCornerStudImage, kStudImage or kBuilderStudImages with the file
// and the reason; false when any failed (or a cancel stopped them).
bool WriteBuilderStudPictures(const LayoutGrid& layout, const RenderOptions& options, BuilderScale& builder,
                              Logbook& log);

// The stud overlay of the layout in memory (the ground alone, or with a
// stud on every covered cell), resampled with the linear filter to width x
// height band by band, so that no picture of the overlay's own size is
// held when it is larger; the overlay itself when the sizes agree. The
// Builder's layers are made from it.
Image StudOverlayPicture(const LayoutGrid& layout, const RenderOptions& options, bool withStuds, int width,
                         int height);

// The copy of the result handed to the brick animation: 300 x 300 pixels,
// nearest neighbour.
Image AnimationHandOver(const Image& result);

// The five 50 x 50 light-grey stud pictures, drawn by our own code: the
// stud of a brick, a tube bead, a pearl, a DUPLO stud, a pegboard peg and an
// ironing bead on a shaped pegboard.
enum class StudPicture { BrickStud, Bead, Pearl, Dup, Peg2, Peg1 };
const Image& StudPictureOf(StudPicture which);

}  // namespace tessellora
