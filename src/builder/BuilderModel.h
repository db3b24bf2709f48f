#pragma once
// The Builder's model: a finished mosaic inspected brick by brick, single
// bricks (or every like brick) recoloured with an undo history, one picture
// layer per colour over the stud ground, and the arithmetic of its hover
// texts and colour pickers. Every change goes straight into the layout, the
// brick counts, the total cost and the result picture, so that the outputs
// see the edited mosaic. No window code: the Builder window and the command
// line both drive it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Colour.h"
#include "core/Image.h"
#include "core/Logbook.h"
#include "core/Progress.h"
#include "core/Result.h"
#include "layout/BrickFitting.h"
#include "render/Renderer.h"
#include "tables/ColourTable.h"
#include "tables/LayoutGrid.h"

namespace tessellora {

class LanguageTexts;

// One undo record: thirteen 32-bit integers in this order (a file or a
// debugger may show them raw).
struct THistory {
  int32_t EDx = 0;  // the edited cell (the brick's anchor)
  int32_t EDy = 0;
  int32_t EDs = 0;    // shape index
  int32_t EDr = 0;    // LEGO-type sets: the colour in the layout before the change; Ministeck: the new colour
  int32_t EDl = 0;    // the old colour
  int32_t Layer = 0;  // the viewer layer that was current (1 background, 2.. colour layers)
  int32_t Bricks = 0;  // on the newest record of an Apply: how many records that Apply pushed
  int32_t OldCol = 0;
  int32_t NewCol = 0;
  int32_t EDx2 = 0;  // the other two cells of a Ministeck L-shape
  int32_t EDy2 = 0;
  int32_t EDx3 = 0;
  int32_t EDy3 = 0;
  friend bool operator==(const THistory&, const THistory&) = default;
};
static_assert(sizeof(THistory) == 13 * sizeof(int32_t));

// The current edit, held between a click on a brick and Apply. EDx < 0: no
// brick is selected.
struct BrickEdit {
  int EDx = -1;  // the clicked brick's anchor (a Ministeck L-shape: its corner cell)
  int EDy = -1;
  int EDs = -1;     // shape index of the brick
  int OldCol = -1;  // the brick's colour
  int NewCol = -1;  // the colour picked
  int EDx2 = -1;    // Ministeck L-shape: its two other cells
  int EDy2 = -1;
  int EDx3 = -1;
  int EDy3 = -1;
  bool Selected() const { return EDx >= 0 && EDy >= 0; }
  friend bool operator==(const BrickEdit&, const BrickEdit&) = default;
};

// The undo record of the current edit: `edr` is the colour EDr keeps (the
// layout's colour before the change, or for Ministeck the new one).
THistory HistoryRecord(const BrickEdit& edit, int edr, int layer);

// Which way the layers are built and a change is drawn: LEGO-type bricks,
// Ministeck pieces (flat, L-shapes among them) or the photo mosaic's
// picture bricks, which are not handled yet and refuse their edits.
enum class BuilderFlavour { Bricks, Ministeck, Pictures };

// Everything of the application the Builder reads and changes, as
// references, so that the window and the command line both can build one
// (src/app/BuilderCommands.h: BuilderTargetOf).
struct BuilderTarget {
  ColourTable& table;
  LayoutGrid& layout;
  CellBrickMap& cells;  // kept in step with the layout by every change
  float& totalCost;     // TotalCost, in the table's price unit
  Image& result;        // the main window's result picture
  Logbook& log;
  // How the result picture was drawn: StudPixels is the "Output size
  // multiplier", plus 3D, display, DUPLO, sideways and library.
  RenderOptions render;
  // The Builder's cell size (BuilderStudPixels, BuilderRowPixels).
  BuilderScale scale;
  BuilderFlavour flavour = BuilderFlavour::Bricks;
  std::string currency = "EUR";
};

// The Builder's cell size after a mosaic drawn at `studPixels` per stud:
// min(studPixels, 12) and Round(that x cellAspect).
BuilderScale BuilderCellSize(int studPixels, float cellAspect);

// One colour layer: the bricks of a colour on transparency.
struct BuilderLayer {
  int colour = -1;
  std::string name;  // the colour's name
  Image picture;     // W x studPixels by H x rowPixels, ARGB with alpha
};

// The viewer's pictures: the stud ground (viewer layer 1) and one layer per
// ticked colour in colour-index order (viewer layers 2, 3, ...). Viewer
// layer 0, the blank bottom layer, is the window's.
struct BuilderLayers {
  Image background;
  std::vector<BuilderLayer> layers;
  int studPixels = 0;
  int rowPixels = 0;

  // The viewer layer named like the colour (2 + its index), or 1 (the
  // background) when no layer has that name.
  int ViewerLayerOf(int colour) const;
  // The picture of a viewer layer: 1 background, 2.. colour layers; null
  // for any other number.
  Image* PictureOf(int viewerLayer);
};

// CreateLayers: the layers of a LEGO-type mosaic. The ground is the stud
// ground without studs resized to the Builder's size; each ticked colour
// gets a layer with its bricks drawn flat (254 clamp), white made
// transparent and the stud layer multiplied in. One progress step per
// colour; a cancel returns an error. A drawing failure logs
// "Builder CreateLayers: ..." and goes on.
Result<BuilderLayers> CreateLayers(const BuilderTarget& target, Progress& progress);

// CreateMinisteckLayers: the layers of a Ministeck mosaic, as CreateLayers
// without the stud layer: straight pieces drawn as the result draws them
// (2-pixel edges), each L-shape at its corner with its two other cells.
Result<BuilderLayers> CreateMinisteckLayers(const BuilderTarget& target, Progress& progress);

// The shape index of a Ministeck L-shape in the fixed order of a Ministeck
// table (1 x 1, 1 x 2, 1 x 3, 2 x 2, L-shape).
inline constexpr int kMinisteckLShape = 4;
inline constexpr int kMinisteckSquare = 3;
// kLShapeAcross (tables/LayoutGrid.h): the `across` of every L-shape cell.

// The three cells of a Ministeck L-shape.
struct LShapeCorner {
  int x = 0;  // the corner cell
  int y = 0;
  int orientation = 0;  // 1..4
  int x2 = 0;           // its two other cells, in the order of LShapeNeighbours
  int y2 = 0;
  int x3 = 0;
  int y3 = 0;
  friend bool operator==(const LShapeCorner&, const LShapeCorner&) = default;
};
// SelectLshapeBrick: the L-shape cell (x, y) belongs to. A corner (code
// 1..4) names its orientation; a cell with code 5, 6, 7 or 8 lies above,
// below, left or right of its corner and counts only when that corner's
// orientation uses the code and the corner's other cell holds the matching
// code. Nothing for any other cell or a pairing that does not match.
std::optional<LShapeCorner> FindLShape(const LayoutGrid& layout, int x, int y);

// What one Apply or Undo changed: the anchors redrawn, for the window to
// repaint, and the viewer layer drawn into. For a Ministeck L-shape the
// block reported is its 2 x 2 block; Ministeck pieces, drawn with 2-pixel
// edges, reach one pixel beyond their cells.
struct ChangedBrick {
  int x = 0;  // anchor cell
  int y = 0;
  int across = 0;
  int down = 0;
  int colour = 0;  // the colour it has now
  int layer = 1;   // viewer layer
};
struct EditOutcome {
  int bricks = 0;          // records pushed (Apply) or taken back (Undo)
  bool cancelled = false;  // the progress's cancel stopped it between bricks
  std::string refusal;     // why nothing was done, when that was not simply "nothing to do"
  std::vector<ChangedBrick> changed;
};

class BuilderModel {
 public:
  explicit BuilderModel(BuilderTarget target);

  const BuilderTarget& Target() const { return target_; }

  // The layers the changes are drawn into; without them only the layout,
  // the counts and the result picture change.
  void SetLayers(BuilderLayers layers);
  bool LayersBuilt() const { return layersBuilt_; }
  const BuilderLayers& Layers() const { return layers_; }
  BuilderLayers& Layers() { return layers_; }

  // ShowEditBrick: selects the brick covering cell (x, y) (0-based) as the
  // current edit: EDx, EDy its anchor, EDs its shape, OldCol its colour;
  // NewCol becomes OldCol unless quick apply is on (then the colour picked
  // last stays). A Ministeck L-shape is selected from any of its three
  // cells (FindLShape): EDx, EDy its corner, EDx2..EDy3 its other cells,
  // EDs 4; a straight 2 x 2 piece there is shape 3. Outside the mosaic, on
  // an empty cell or on an L cell that does not pair up, the selection is
  // cleared and false returned.
  bool SelectBrick(int x, int y);
  void ClearSelection() { edit_ = BrickEdit{}; }
  const BrickEdit& Edit() const { return edit_; }

  // Whether `colour` may be picked for the selected brick's shape: the
  // shape is available in it and its stock is not used up (stock > 0 and
  // used == stock refuses; stock 0 is unlimited).
  bool CanPick(int colour) const;
  // SelectNewBrick: NewCol := colour when CanPick; false (nothing changes)
  // otherwise.
  bool PickColour(int colour);

  // ApplyChange: recolours the selected brick to NewCol, or with `all`
  // every anchor of OldCol with the same extents in either orientation
  // (x outer, y inner); for a Ministeck L-shape every L-shape of OldCol.
  // `layer` is the viewer layer drawn into (the product takes
  // Layers().ViewerLayerOf(OldCol)); the overload without it does so.
  // NewCol is ticked and counted as used. Each brick pushes one record; the
  // newest gets Bricks = how many this Apply pushed. Nothing happens without
  // a selection or when NewCol equals OldCol.
  EditOutcome Apply(bool all, int layer, Progress* progress = nullptr);
  EditOutcome Apply(bool all, Progress* progress = nullptr);

  // UndoEdit: takes back the newest Apply (Bricks records, newest first),
  // drawing into the layer it recorded. Nothing with an empty history. A
  // Ministeck piece's pixels are put back as they were before its change:
  // L-shapes reach into their neighbours' pixels, so drawing them again
  // would not restore the picture.
  EditOutcome Undo(Progress* progress = nullptr);

  const std::vector<THistory>& History() const { return history_; }
  // Emptied by every new fitting (BuildBricks) and a recreated window.
  void ClearHistory() {
    history_.clear();
    drawnOver_.clear();
  }

  // Undo runs (ChangeBrickColor pushes nothing then).
  bool Undoing() const { return undoing_; }
  // Quick apply: a key held over the viewer, clicks paint with NewCol.
  void SetQuickApply(bool on) { quickApply_ = on; }
  bool QuickApply() const { return quickApply_; }

  // The viewer layer the last change drew into (Undo sets it to the
  // record's layer).
  int CurrentLayer() const { return currentLayer_; }

 private:
  // ChangeBrickColor: one brick of the current edit, drawn into `layer`.
  ChangedBrick ChangeBrickColor(int layer);
  void RedrawBrick(int x, int y, int across, int down, int colour, int layer);
  // ChangeBrickColorMini: the same for a Ministeck piece; EDr holds NewCol,
  // an L-shape's three cells change together.
  ChangedBrick ChangeBrickColorMini(int layer);
  void RedrawMiniPiece(const ChangedBrick& block, int layer);
  // Whether the current edit is a Ministeck L-shape (its other cells set).
  bool EditIsLShape() const;
  // The shape index of a straight piece for the current edit.
  int ShapeOfPiece(const LayoutCell& cell) const;

  // The pixels a Ministeck change drew over, one entry per history record:
  // what Undo puts back.
  struct PixelPatch {
    int layerLeft = 0;
    int layerTop = 0;
    Image layer;  // empty when no layer was drawn into
    int resultLeft = 0;
    int resultTop = 0;
    Image result;
  };
  PixelPatch SavePixels(const ChangedBrick& block, int layer);
  void RestorePixels(const PixelPatch& patch, int layer);

  BuilderTarget target_;
  BuilderLayers layers_;
  bool layersBuilt_ = false;
  BrickEdit edit_;
  std::vector<THistory> history_;
  std::vector<PixelPatch> drawnOver_;
  bool undoing_ = false;
  bool quickApply_ = false;
  int currentLayer_ = 1;
};

// The orientation number (1..4) of an L-shape written into its corner cell,
// left x top the cell's pixels and `side` their size: small digits in black,
// or in light grey on a dark colour.
void DrawLShapeNumber(Image& picture, int left, int top, int side, int orientation, const Rgb& colour);

// DrawButtonImg: one brick of across x down cells at `stud` x `row` pixels
// a cell, drawn as the result picture draws it but without the 254 clamp,
// with the stud picture multiplied into every cell when 3D is on, the
// mosaic is not sideways and the library is not Ministeck.
Image DrawButtonImg(int across, int down, int colour, int stud, int row, const ColourTable& table,
                    const RenderOptions& options);

// The log lines of a change and of its undo: "do %d %d %d %d %d %d" and
// "undo %d %d %d %d %d %d" (history count, EDx, EDy, NewCol, OldCol, EDs).
std::string DoLogLine(int count, const BrickEdit& edit);
std::string UndoLogLine(int count, const BrickEdit& edit);

// --- Texts of the edit panel and the hover labels -------------------------

// The words of the hover texts; the defaults are the English ones.
struct BuilderWords {
  std::string mousePosition = "Mouse position";
  std::string studPosition = "Stud position";
  std::string brickPosition = "Brick position";
  std::string size = "Size";
  std::string studs = "Studs";
  std::string lShape = "L-shape";
  std::string colour = "Colour";
  std::string yes = "Yes";
  std::string no = "No";
};
// The words the language texts hold ("Size", "Studs", "L-shape",
// "Colour"); the others stay English.
BuilderWords BuilderWordsOf(const LanguageTexts& texts);

// The cost of one brick: "%4.2f %s" of cost / unity and the currency
// (cost 15, unity 100: "0.15 EUR").
std::string CostLabel(int cost, int unity, const std::string& currency);
// The used count: "%d / %d" (used / stock), or "%d" when the stock is 0.
std::string UsedLabel(int used, int stock);

// What the edit panel shows while the mouse is over a colour of the picker,
// for the selected shape.
struct ColourInfo {
  std::string colour;              // "Colour: Red"
  std::string used;                // UsedLabel
  std::string available;           // "Yes" or "No"
  std::string cost;                // CostLabel
  bool availableForShape = false;  // false: the preview is crossed out
};
ColourInfo ColourInfoOf(const ColourTable& table, int shape, int colour, const std::string& currency,
                        const BuilderWords& words);

// Centimetres per stud: 0.8 for the "Lego" library, 0.3 otherwise.
double CentimetresPerStud(Library library);
// Studs from the picture's edge of a displayed pixel position:
// pixel / imageSize x studs / zoom (imageSize the picture's pixels, zoom
// percent / 100).
double StudsAt(double pixel, int imageSize, int studs, double zoom);
// "Mouse position: 8.0 x 4.0 cm", or in inches ("%3.1f x %3.1f inch")
// when not metric.
std::string MousePositionText(double studsX, double studsY, Library library, bool metric,
                              const BuilderWords& words);
// The stud counted from 1: Round(pixel / (cellPixels x zoom) + 0.5).
int StudPositionAt(double pixel, int cellPixels, double zoom);
// "Stud position: 3 x 5".
std::string StudPositionText(int x, int y, const BuilderWords& words);
// The 0-based cell under a displayed pixel: the smallest multiple of
// Round(cellPixels x zoom) that reaches it, divided back, minus 1. May lie
// outside the mosaic.
int BuilderCellAt(double pixel, int cellPixels, double zoom);

// The texts of the brick under the mouse.
struct BrickHover {
  std::string brickPosition;  // "Brick position: 3 x 5" (anchor from 1)
  std::string size;           // "Size: 2 x 4 Studs", "Size: 2 x 2 L-shape"
  std::string followMe;       // "Colour: Red at 3 x 5 (2 x 4 Studs)"
  int shape = -1;             // the current shape (ShapeIndex of the extents)
};
// Nothing outside the mosaic or where no brick lies.
std::optional<BrickHover> BrickHoverAt(const CellBrickMap& cells, const ColourTable& table, int x, int y,
                                       const BuilderWords& words);

// --- Colour pickers --------------------------------------------------------

inline constexpr int kPickerSize = 250;  // the picker picture's side before DPI scaling
inline constexpr int kPickerGap = 4;

struct PickerPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PickerPoint&, const PickerPoint&) = default;
};
struct PickerRect {
  int left = 0;
  int top = 0;
  int right = 0;  // exclusive
  int bottom = 0;
  friend bool operator==(const PickerRect&, const PickerRect&) = default;
};

// The colour's point on the luminance-chroma plane of a picker of side
// `size`: x = Round(size (Cb 2 Y 1.2 + 0.75)), y = size - Round(size (Y 2 Cr
// 1.2 + 0.5)).
PickerPoint PlanePointOf(const Rgb& colour, int size = kPickerSize);
// Columns (= rows) of the grid: ceil(sqrt(colours)).
int GridColumns(int colours);
// The side of one swatch: (size - (columns + 1) x 4) / columns.
double GridCellSize(int colours, int size = kPickerSize);
// The swatch of colour `index` among `colours`; the last column reaches to
// size - 4, the last row (but not the last column) likewise.
PickerRect GridSwatchOf(int index, int colours, int size = kPickerSize);
// The swatch's centre (its hover point).
PickerPoint GridPointOf(int index, int colours, int size = kPickerSize);
// The lowest index whose point lies strictly within `reach` of (x, y) in
// both directions; -1 when none. Plane: reach 6; grid: GridCellSize / 2.
int PickerColourAt(const std::vector<PickerPoint>& points, int x, int y, double reach);
inline constexpr double kPlaneReach = 6.0;

}  // namespace tessellora
