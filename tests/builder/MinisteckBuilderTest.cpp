// The Builder on a Ministeck mosaic (tests/builder/MinisteckMosaic.h):
// L-shapes selected from any of their cells, recoloured whole, one by one
// or all of a colour, and taken back by Undo to the last pixel; the layers
// with the L-shapes drawn.

#include <gtest/gtest.h>

#include <array>

#include "builder/MinisteckMosaic.h"
#include "render/Drawing.h"

namespace tessellora {
namespace {

using namespace ministeck_test;

struct Cell {
  int x = 0;
  int y = 0;
  int code = 0;
};

// A 3 x 3 layout of Blue singles with a Red L of orientation k whose corner
// is the middle cell; its two other cells as the layout encodes them.
struct OneL {
  int orientation;
  Cell first;
  Cell second;
};
constexpr std::array<OneL, 4> kOrientations{{
    {1, {2, 1, 8}, {1, 0, 5}},  // right and up
    {2, {2, 1, 8}, {1, 2, 6}},  // right and down
    {3, {1, 2, 6}, {0, 1, 7}},  // down and left
    {4, {1, 0, 5}, {0, 1, 7}},  // up and left
}};

LayoutGrid LayoutWith(const std::vector<Cell>& lCells) {
  LayoutGrid layout(3, 3);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) layout(x, y) = LayoutCell{kBlue, 1, 1, kSingle};
  for (const Cell& c : lCells) layout(c.x, c.y) = LayoutCell{kRed, kLShapeAcross, c.code, kL};
  return layout;
}

TEST(MinisteckBuilderTest, EveryCellOfAnLInEveryOrientationSelectsItsCorner) {
  for (const OneL& l : kOrientations) {
    LayoutGrid layout = LayoutWith({{1, 1, l.orientation}, l.first, l.second});
    ColourTable table = MinisteckTable();
    CellBrickMap cells = BuildBricks(layout);
    float cost = 0;
    Image result;
    Logbook log;
    BuilderModel model(BuilderTarget{table, layout, cells, cost, result, log, RenderOptions{}, BuilderScale{},
                                     BuilderFlavour::Ministeck});
    for (const Cell& clicked : {Cell{1, 1, 0}, l.first, l.second}) {
      SCOPED_TRACE(testing::Message()
                   << "orientation " << l.orientation << ", cell " << clicked.x << "," << clicked.y);
      ASSERT_TRUE(model.SelectBrick(clicked.x, clicked.y));
      const BrickEdit expected{1, 1, kL, kRed, kRed, l.first.x, l.first.y, l.second.x, l.second.y};
      EXPECT_EQ(model.Edit(), expected);
    }
  }
}

TEST(MinisteckBuilderTest, CellsThatDoNotPairUpAreNotAnL) {
  struct Case {
    const char* name;
    std::vector<Cell> lCells;
    Cell clicked;
  };
  const Case cases[] = {
      // Code 5 lies above its corner, but orientation 2 has no cell above.
      {"code of another orientation", {{1, 1, 2}, {2, 1, 8}, {1, 0, 5}}, {1, 0}},
      // Orientation 1 wants 5 above the corner; the cell there says 6.
      {"corner's other cell has the wrong code", {{1, 1, 1}, {2, 1, 8}, {1, 0, 6}}, {2, 1}},
      {"corner's other cell missing", {{1, 1, 1}, {2, 1, 8}}, {2, 1}},
      {"corner missing", {{2, 1, 8}, {1, 0, 5}}, {2, 1}},
      {"code 5 in the bottom row: no corner below", {{1, 2, 5}}, {1, 2}},
      {"code out of range", {{1, 1, 9}}, {1, 1}},
      {"corner without its cells", {{1, 1, 3}}, {1, 1}},
  };
  for (const Case& c : cases) {
    LayoutGrid layout = LayoutWith(c.lCells);
    EXPECT_FALSE(FindLShape(layout, c.clicked.x, c.clicked.y)) << c.name;
    ColourTable table = MinisteckTable();
    CellBrickMap cells = BuildBricks(layout);
    float cost = 0;
    Image result;
    Logbook log;
    BuilderModel model(BuilderTarget{table, layout, cells, cost, result, log, RenderOptions{}, BuilderScale{},
                                     BuilderFlavour::Ministeck});
    ASSERT_TRUE(model.SelectBrick(0, 2));
    EXPECT_FALSE(model.SelectBrick(c.clicked.x, c.clicked.y)) << c.name;
    EXPECT_FALSE(model.Edit().Selected()) << c.name;
  }
}

// The model over the mosaic with its layers built.
BuilderModel OpenModel(MinisteckMosaic& m) {
  BuilderModel model(m.Target());
  Progress progress;
  Result<BuilderLayers> layers = CreateMinisteckLayers(model.Target(), progress);
  EXPECT_TRUE(layers.ok()) << layers.error();
  if (layers) model.SetLayers(std::move(*layers));
  return model;
}

// Everything an Apply changes, to compare after an Undo.
struct Snapshot {
  explicit Snapshot(const MinisteckMosaic& m, const BuilderModel& model)
      : layout(m.layout), cells(m.cells), used(m.table.BrickUsed), cost(m.totalCost), result(m.result) {
    for (const BuilderLayer& layer : model.Layers().layers) layers.push_back(layer.picture);
  }
  LayoutGrid layout;
  CellBrickMap cells;
  decltype(ColourTable::BrickUsed) used;
  float cost;
  Image result;
  std::vector<Image> layers;
};

void ExpectRestored(const Snapshot& before, const MinisteckMosaic& m, const BuilderModel& model) {
  EXPECT_EQ(m.layout, before.layout);
  EXPECT_EQ(m.cells, before.cells);
  EXPECT_EQ(m.table.BrickUsed, before.used);
  EXPECT_EQ(m.totalCost, before.cost);
  EXPECT_TRUE(m.result == before.result) << "result picture";
  ASSERT_EQ(model.Layers().layers.size(), before.layers.size());
  for (size_t i = 0; i < before.layers.size(); ++i)
    EXPECT_TRUE(model.Layers().layers[i].picture == before.layers[i]) << "layer " << i;
  EXPECT_TRUE(model.History().empty());
}

TEST(MinisteckBuilderTest, ApplyRecoloursTheWholeLAndUndoRestoresEveryPixel) {
  MinisteckMosaic m;
  BuilderModel model = OpenModel(m);
  const Snapshot before(m, model);

  ASSERT_TRUE(model.SelectBrick(0, 0));  // the L's cell above its corner
  ASSERT_TRUE(model.PickColour(kGreen));
  const EditOutcome applied = model.Apply(false);

  ASSERT_EQ(applied.bricks, 1);
  for (const auto& [x, y] : {std::pair{0, 1}, {0, 0}, {1, 1}}) {
    EXPECT_EQ(m.layout(x, y).colour, kGreen) << x << "," << y;
    EXPECT_EQ(m.layout(x, y).across, kLShapeAcross);
    EXPECT_EQ(m.cells(x, y).colour, kGreen) << x << "," << y;
  }
  EXPECT_EQ(m.layout(5, 1).colour, kRed);  // the other L
  EXPECT_EQ(m.layout(1, 0).colour, kBlue);
  EXPECT_EQ(m.table.BrickUsed(kL, kRed), 1);
  EXPECT_EQ(m.table.BrickUsed(kL, kGreen), 1);
  EXPECT_EQ(m.totalCost - before.cost,
            static_cast<float>(m.table.BrickCost(kL, kGreen) - m.table.BrickCost(kL, kRed)));
  ASSERT_EQ(model.History().size(), 1u);
  const THistory& record = model.History().back();
  EXPECT_EQ(record, (THistory{0, 1, kL, kGreen, kRed, 2, 1, kRed, kGreen, 1, 1, 0, 0}));
  EXPECT_TRUE(m.log.Contains("do 1 0 1 3 0 4"));

  // The L in the result: green in its three cells, the orientation number
  // (light ink on the dark green) in the corner.
  const uint32_t green = DisplayValue(m.table.ColourRGB[kGreen]);
  EXPECT_EQ(m.result.at(5, 4), green);    // the cell above the corner
  EXPECT_EQ(m.result.at(14, 13), green);  // the cell right of it
  int ink = 0;
  for (int y = 10; y < 19; ++y)
    for (int x = 0; x < 9; ++x) ink += m.result.at(x, y) == render::Grey(254);
  EXPECT_GT(ink, 0);
  EXPECT_EQ(m.result.at(25, 5), before.result.at(25, 5));  // the square next to it
  // Drawn into the layer of the colour it had.
  EXPECT_EQ(model.Layers().layers[kRed].picture.at(5, 4), green);

  model.Undo();
  ExpectRestored(before, m, model);
}

TEST(MinisteckBuilderTest, StraightPiecesKeepTheFixedShapeOrderAndUndoExactly) {
  MinisteckMosaic m;
  BuilderModel model = OpenModel(m);
  const Snapshot before(m, model);

  ASSERT_TRUE(model.SelectBrick(3, 1));  // inside the 2 x 2 square
  EXPECT_EQ(model.Edit().EDx, 2);
  EXPECT_EQ(model.Edit().EDy, 0);
  EXPECT_EQ(model.Edit().EDs, kSquare);
  EXPECT_EQ(model.Edit().EDx2, -1);
  ASSERT_TRUE(model.PickColour(kYellow));
  model.Apply(false);
  EXPECT_EQ(m.layout(2, 0).colour, kYellow);
  EXPECT_EQ(m.cells(3, 1).colour, kYellow);
  EXPECT_EQ(m.table.BrickUsed(kSquare, kYellow), 1);
  EXPECT_EQ(m.table.BrickUsed(kL, kBlue), 0);
  EXPECT_EQ(model.History().back().EDr, kYellow);
  EXPECT_NE(m.result.at(25, 5), before.result.at(25, 5));

  model.Undo();
  ExpectRestored(before, m, model);
}

TEST(MinisteckBuilderTest, AllOnAnLRecoloursEveryLOfItsColourAndOneUndoTakesThemBack) {
  MinisteckMosaic m;
  BuilderModel model = OpenModel(m);
  const Snapshot before(m, model);

  ASSERT_TRUE(model.SelectBrick(4, 1));  // the second L, by its cell left of the corner
  EXPECT_EQ(model.Edit().EDx, 5);
  ASSERT_TRUE(model.PickColour(kYellow));
  const EditOutcome applied = model.Apply(true);

  EXPECT_EQ(applied.bricks, 2);
  for (const auto& [x, y] : {std::pair{0, 0}, {0, 1}, {1, 1}, {5, 0}, {5, 1}, {4, 1}})
    EXPECT_EQ(m.layout(x, y).colour, kYellow) << x << "," << y;
  EXPECT_EQ(m.layout(5, 2).colour, kRed);  // a Red single is no L
  EXPECT_EQ(m.table.BrickUsed(kL, kYellow), 2);
  EXPECT_EQ(m.table.BrickUsed(kL, kRed), 0);
  ASSERT_EQ(model.History().size(), 2u);
  EXPECT_EQ(model.History()[0].EDx, 0);  // column by column
  EXPECT_EQ(model.History()[1].EDx, 5);
  EXPECT_EQ(model.History()[1].EDx2, 5);  // orientation 4: up, then left
  EXPECT_EQ(model.History()[1].EDy2, 0);
  EXPECT_EQ(model.History()[1].EDx3, 4);
  EXPECT_EQ(model.History()[1].Bricks, 2);

  EXPECT_EQ(model.Undo().bricks, 2);
  ExpectRestored(before, m, model);
}

TEST(MinisteckBuilderTest, LayersDrawTheLShapesWholeWithoutStuds) {
  MinisteckMosaic m;
  m.options.Show3D = true;  // no studs for Ministeck all the same
  BuilderModel model(m.Target());
  Progress progress;
  Result<BuilderLayers> layers = CreateMinisteckLayers(model.Target(), progress);
  ASSERT_TRUE(layers.ok()) << layers.error();
  ASSERT_EQ(layers->layers.size(), 4u);
  const Image& red = layers->layers[kRed].picture;
  const uint32_t redFill = DisplayValue(m.table.ColourRGB[kRed]);
  // The middle of each cell of both L-shapes is Red; the Blue single and
  // the square are see-through there.
  for (const auto& [x, y] : {std::pair{0, 0}, {0, 1}, {1, 1}, {5, 0}, {5, 1}, {4, 1}, {5, 2}})
    EXPECT_EQ(red.at(x * kStud + 4, y * kStud + 4), redFill) << x << "," << y;
  EXPECT_EQ(red.at(15, 5) >> 24, 0u);
  EXPECT_EQ(red.at(25, 15) >> 24, 0u);
  // A straight piece has the 2-pixel Ministeck edge.
  const Image& blue = layers->layers[kBlue].picture;
  EXPECT_EQ(blue.at(25, 5), DisplayValue(m.table.ColourRGB[kBlue]));
  EXPECT_EQ(blue.at(38, 10), blue.at(39, 10));  // both dark edge pixels
  EXPECT_NE(blue.at(38, 10), blue.at(25, 10));

  // Each flavour builds only its own layers.
  EXPECT_FALSE(CreateLayers(model.Target(), progress).ok());
  BuilderTarget bricks = m.Target();
  bricks.flavour = BuilderFlavour::Bricks;
  EXPECT_FALSE(CreateMinisteckLayers(bricks, progress).ok());
}

TEST(MinisteckBuilderTest, HoverNamesTheLShape) {
  MinisteckMosaic m;
  const BuilderWords words;
  const std::optional<BrickHover> l = BrickHoverAt(m.cells, m.table, 0, 1, words);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->size, "Size: 2 x 2 L-shape");
  EXPECT_EQ(l->followMe, "Colour: Red at 1 x 2 (2x2  L-shape)");
  EXPECT_EQ(l->shape, kL);
  const std::optional<BrickHover> square = BrickHoverAt(m.cells, m.table, 3, 1, words);
  ASSERT_TRUE(square);
  EXPECT_EQ(square->shape, kSquare);
}

}  // namespace
}  // namespace tessellora
