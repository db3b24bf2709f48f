// The Builder's model on a small mosaic of 4 x 2 studs:
//   row 0: Red 2 x 1 at (0,0), Red 1 x 2 at (2,0), Blue 1 x 1 at (3,0)
//   row 1: Blue 2 x 1 at (0,1), (2,1) covered by the Red 1 x 2, Red 1 x 1 at (3,1)
// Shapes: 0 = 1 x 1, 1 = 1 x 2, 2 = 2 x 2; colours Red, Blue, White.

#include <gtest/gtest.h>

#include "builder/BuilderModel.h"
#include "render/Renderer.h"

namespace tessellora {
namespace {

constexpr int kRed = 0;
constexpr int kBlue = 1;
constexpr int kWhite = 2;
constexpr int kOne = 0;  // 1 x 1
constexpr int kTwo = 1;  // 1 x 2

ColourTable SmallTable() {
  ColourTable table;
  table.Allocate(3, 3);
  table.LibraryName = Library::Lego;
  table.Unity = 100;
  table.ColourNames = {"Red", "Blue", "White", kCorrectedBricksName};
  table.ColourRGB = {Rgb{200, 0, 0}, Rgb{0, 0, 200}, Rgb{255, 255, 255}};
  table.ColourNumbers = {5, 7, 1};
  for (int c = 0; c < 3; ++c)
    table.ColourValues[static_cast<size_t>(c)] = DisplayValue(table.ColourRGB[static_cast<size_t>(c)]);
  table.BrickIDs = {"3024", "3023", "3022"};
  table.BrickSizes = {{1, 1}, {1, 2}, {2, 2}};
  BuildShapeIndex(table);
  table.BrickAvailable.Fill(1);
  const int costs[3][3] = {{5, 6, 7}, {10, 15, 20}, {30, 31, 32}};
  for (int b = 0; b < 3; ++b)
    for (int c = 0; c < 3; ++c) table.BrickCost(b, c) = costs[b][c];
  ComputeColourShades(table, 5, 5);
  return table;
}

LayoutGrid SmallLayout() {
  LayoutGrid layout(4, 2);
  layout(0, 0) = LayoutCell{kRed, 2, 1, kTwo};
  layout(2, 0) = LayoutCell{kRed, 1, 2, kTwo};
  layout(3, 0) = LayoutCell{kBlue, 1, 1, kOne};
  layout(0, 1) = LayoutCell{kBlue, 2, 1, kTwo};
  layout(3, 1) = LayoutCell{kRed, 1, 1, kOne};
  return layout;
}

// The application's side of the Builder: table, layout, cells, cost,
// result picture and logbook.
struct SmallMosaic {
  SmallMosaic() : table(SmallTable()) {
    layout = SmallLayout();
    const LayoutGrid saved = layout;
    totalCost = RestoreSavedLayout(saved, table, layout);
    cells = BuildBricks(layout);
    options.StudPixels = 10;
    result = RenderMosaic(layout, table, options);
    BuilderScale scale;
    RenderStuds(result, layout, options, scale);
  }
  BuilderTarget Target() {
    return BuilderTarget{table, layout, cells, totalCost, result, log, options, BuilderCellSize(10, 1.0f)};
  }

  ColourTable table;
  LayoutGrid layout;
  CellBrickMap cells;
  float totalCost = 0;
  Image result;
  Logbook log;
  RenderOptions options;
};

TEST(BuilderModelTest, AllRecoloursLikeBricksEitherWayRoundAndUndoTakesThemBackAtOnce) {
  SmallMosaic m;
  const LayoutGrid before = m.layout;
  const ColourTable tableBefore = m.table;
  const float costBefore = m.totalCost;
  BuilderModel model(m.Target());

  ASSERT_TRUE(model.SelectBrick(1, 0));  // inside the 2 x 1: its anchor is selected
  EXPECT_EQ(model.Edit().EDx, 0);
  EXPECT_EQ(model.Edit().EDs, kTwo);
  ASSERT_TRUE(model.PickColour(kWhite));
  const EditOutcome applied = model.Apply(true);

  EXPECT_EQ(applied.bricks, 2);
  EXPECT_EQ(m.layout(0, 0).colour, kWhite);
  EXPECT_EQ(m.layout(2, 0).colour, kWhite);  // the 1 x 2 standing
  EXPECT_EQ(m.layout(0, 1).colour, kBlue);   // same size, other colour
  EXPECT_EQ(m.layout(3, 1).colour, kRed);    // same colour, other size
  EXPECT_EQ(m.cells(2, 1).colour, kWhite);   // the cell map follows
  ASSERT_EQ(model.History().size(), 2u);
  EXPECT_EQ(model.History().back().Bricks, 2);
  EXPECT_EQ(m.table.BrickUsed(kTwo, kWhite), 2);

  const EditOutcome undone = model.Undo();
  EXPECT_EQ(undone.bricks, 2);
  EXPECT_TRUE(model.History().empty());
  EXPECT_EQ(m.layout, before);
  EXPECT_EQ(m.table.BrickUsed, tableBefore.BrickUsed);
  EXPECT_EQ(m.totalCost, costBefore);
}

TEST(BuilderModelTest, UndoTakesBackTheNewestApplyFirst) {
  SmallMosaic m;
  BuilderModel model(m.Target());
  ASSERT_TRUE(model.SelectBrick(3, 0));
  ASSERT_TRUE(model.PickColour(kRed));
  model.Apply(false);
  ASSERT_TRUE(model.SelectBrick(0, 1));
  ASSERT_TRUE(model.PickColour(kWhite));
  model.Apply(false);

  model.Undo();
  EXPECT_EQ(m.layout(0, 1).colour, kBlue);
  EXPECT_EQ(m.layout(3, 0).colour, kRed);
  model.Undo();
  EXPECT_EQ(m.layout(3, 0).colour, kBlue);
  EXPECT_TRUE(model.Undo().changed.empty());  // an empty history does nothing
}

TEST(BuilderModelTest, PickingFollowsAvailabilityAndStock) {
  struct Case {
    const char* name;
    int available;
    int stock;
    int used;
    bool allowed;
  };
  const Case cases[] = {
      {"unlimited stock", 1, 0, 7, true},
      {"not available", 0, 0, 0, false},
      {"stock left", 1, 3, 2, true},
      {"stock used up", 1, 3, 3, false},
  };
  for (const Case& c : cases) {
    SmallMosaic m;
    m.table.BrickAvailable(kTwo, kWhite) = c.available;
    m.table.BrickAmount(kTwo, kWhite) = c.stock;
    m.table.BrickUsed(kTwo, kWhite) = c.used;
    BuilderModel model(m.Target());
    ASSERT_TRUE(model.SelectBrick(0, 0));
    EXPECT_EQ(model.PickColour(kWhite), c.allowed) << c.name;
    EXPECT_EQ(model.Edit().NewCol, c.allowed ? kWhite : kRed) << c.name;
  }
}

TEST(BuilderModelTest, OneChangeMovesOneCountAndTheCostDifference) {
  SmallMosaic m;
  const float costBefore = m.totalCost;
  const int redBefore = m.table.BrickUsed(kTwo, kRed);
  const int blueBefore = m.table.BrickUsed(kTwo, kBlue);
  BuilderModel model(m.Target());
  ASSERT_TRUE(model.SelectBrick(0, 0));
  ASSERT_TRUE(model.PickColour(kBlue));
  model.Apply(false);

  EXPECT_EQ(m.totalCost - costBefore, 15.0f - 10.0f);
  EXPECT_EQ(m.table.BrickUsed(kTwo, kRed), redBefore - 1);
  EXPECT_EQ(m.table.BrickUsed(kTwo, kBlue), blueBefore + 1);
  EXPECT_TRUE(m.log.Contains("do 1 0 0 1 0 1"));

  model.Undo();
  EXPECT_TRUE(m.log.Contains("undo 1 0 0 0 1 1"));
  EXPECT_EQ(m.totalCost, costBefore);
}

TEST(BuilderModelTest, RedrawChangesTheResultOnlyInsideTheBrick) {
  SmallMosaic m;
  const Image before = m.result;
  BuilderModel model(m.Target());
  Progress progress;
  Result<BuilderLayers> layers = CreateLayers(model.Target(), progress);
  ASSERT_TRUE(layers.ok()) << layers.error();
  model.SetLayers(std::move(*layers));
  const Image redLayerBefore = model.Layers().layers[0].picture;

  ASSERT_TRUE(model.SelectBrick(2, 1));  // the standing 1 x 2 at (2,0)
  ASSERT_TRUE(model.PickColour(kBlue));
  model.Apply(false);

  const auto inside = [](int x, int y) { return x >= 20 && x < 30 && y < 20; };
  int changedInside = 0;
  for (int y = 0; y < before.height(); ++y) {
    for (int x = 0; x < before.width(); ++x) {
      if (before.at(x, y) == m.result.at(x, y)) continue;
      ASSERT_TRUE(inside(x, y)) << x << "," << y;
      ++changedInside;
    }
  }
  EXPECT_GT(changedInside, 150);
  // The brick is drawn into the layer of the colour it had.
  const Image& redLayer = model.Layers().layers[0].picture;
  EXPECT_NE(redLayer.at(25, 15), redLayerBefore.at(25, 15));
  EXPECT_EQ(redLayer.at(5, 5), redLayerBefore.at(5, 5));
}

TEST(BuilderModelTest, LayersHoldOneColourEachOnTransparency) {
  SmallMosaic m;
  m.table.Active[kWhite] = 0;  // not ticked: no layer
  BuilderModel model(m.Target());
  Progress progress;
  Result<BuilderLayers> layers = CreateLayers(model.Target(), progress);
  ASSERT_TRUE(layers.ok()) << layers.error();
  ASSERT_EQ(layers->layers.size(), 2u);
  EXPECT_EQ(layers->layers[1].name, "Blue");
  EXPECT_EQ(layers->background.width(), 40);
  const Image& blue = layers->layers[1].picture;
  EXPECT_EQ(blue.at(35, 5) >> 24, 255u);  // the Blue 1 x 1
  EXPECT_EQ(blue.at(5, 5) >> 24, 0u);     // a Red brick: transparent here
  EXPECT_EQ(layers->background.at(5, 5) >> 24, 255u);

  Progress cancelled;
  cancelled.Cancel();
  EXPECT_FALSE(CreateLayers(model.Target(), cancelled).ok());
}

TEST(BuilderTextsTest, HoverAndPanelTexts) {
  const BuilderWords words;
  EXPECT_EQ(MousePositionText(10, 10, Library::Lego, false, words), "Mouse position: 3.1 x 3.1 inch");
  EXPECT_EQ(MousePositionText(10, 5, Library::Lego, true, words), "Mouse position: 8.0 x 4.0 cm");
  EXPECT_EQ(MousePositionText(10, 5, Library::Ministeck, true, words), "Mouse position: 3.0 x 1.5 cm");
  EXPECT_EQ(CostLabel(15, 100, "EUR"), "0.15 EUR");
  EXPECT_EQ(UsedLabel(2, 3), "2 / 3");
  EXPECT_EQ(UsedLabel(2, 0), "2");

  SmallMosaic m;
  const std::optional<BrickHover> hover = BrickHoverAt(m.cells, m.table, 2, 1, words);
  ASSERT_TRUE(hover);
  EXPECT_EQ(hover->brickPosition, "Brick position: 3 x 1");
  EXPECT_EQ(hover->size, "Size: 1 x 2 Studs");
  EXPECT_EQ(hover->followMe, "Colour: Red at 3 x 1 (1 x 2 Studs)");
  EXPECT_EQ(hover->shape, kTwo);
  EXPECT_FALSE(BrickHoverAt(m.cells, m.table, 4, 0, words));
}

TEST(BuilderTextsTest, ViewerCellsAndStudPositions) {
  // 10-pixel cells at 150%: steps of 15 displayed pixels.
  EXPECT_EQ(BuilderCellAt(1, 10, 1.5), 0);
  EXPECT_EQ(BuilderCellAt(15, 10, 1.5), 0);
  EXPECT_EQ(BuilderCellAt(16, 10, 1.5), 1);
  EXPECT_EQ(StudPositionAt(14, 10, 1.5), 1);
  EXPECT_EQ(StudPositionAt(16, 10, 1.5), 2);
}

TEST(BuilderPickerTest, GridSwatchesAndHover) {
  // Nine colours: 3 columns of (250 - 16) / 3 = 78 pixels.
  EXPECT_EQ(GridSwatchOf(0, 9), (PickerRect{4, 4, 82, 82}));
  EXPECT_EQ(GridSwatchOf(1, 9), (PickerRect{86, 4, 164, 82}));
  EXPECT_EQ(GridSwatchOf(2, 9), (PickerRect{168, 4, 246, 82}));  // last column: to the edge
  EXPECT_EQ(GridSwatchOf(6, 9), (PickerRect{4, 168, 82, 246}));  // last row
  EXPECT_EQ(GridColumns(10), 4);

  // Plane: grey lies on the centre line, strictly-within hover, lowest index first.
  EXPECT_EQ(PlanePointOf(Rgb{128, 128, 128}), (PickerPoint{188, 125}));
  const std::vector<PickerPoint> points = {{100, 100}, {103, 100}, {50, 50}};
  EXPECT_EQ(PickerColourAt(points, 102, 100, kPlaneReach), 0);
  EXPECT_EQ(PickerColourAt(points, 107, 100, kPlaneReach), 1);
  EXPECT_EQ(PickerColourAt(points, 109, 100, kPlaneReach), -1);  // 6 away from 103: not strictly within
}

}  // namespace
}  // namespace tessellora
