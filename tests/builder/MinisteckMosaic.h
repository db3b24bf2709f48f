#pragma once
// A small hand-made Ministeck mosaic for the Builder's tests, 6 x 3 cells:
//
//        x=0        1          2    3    4          5
//   y=0  Red L 5    Blue 1x1   Blue 2 x 2 square    Yellow 1x1  Red L 5
//   y=1  Red L 1    Red L 8    (square)             Red L 7     Red L 4
//   y=2  Yellow 3 x 1 strip               Blue 2x1 strip        Red 1x1
//
// Two Red L-shapes: corner (0,1) orientation 1 (right and up), corner (5,1)
// orientation 4 (up and left). Shapes in the fixed Ministeck order: 1 x 1,
// 1 x 2, 1 x 3, 2 x 2, L-shape; colours Red, Blue, Yellow, Green.

#include "builder/BuilderModel.h"
#include "layout/BrickFitting.h"
#include "render/Renderer.h"

namespace tessellora::ministeck_test {

constexpr int kRed = 0;
constexpr int kBlue = 1;
constexpr int kYellow = 2;
constexpr int kGreen = 3;
constexpr int kSingle = 0;
constexpr int kStripOfTwo = 1;
constexpr int kStripOfThree = 2;
constexpr int kSquare = 3;
constexpr int kL = 4;
constexpr int kStud = 10;  // pixels a cell in the result picture

inline ColourTable MinisteckTable() {
  ColourTable table;
  table.Allocate(4, 5);
  table.LibraryName = Library::Ministeck;
  table.Unity = 100;
  table.ColourNames = {"Red", "Blue", "Yellow", "Green", kCorrectedBricksName};
  table.ColourRGB = {Rgb{200, 0, 0}, Rgb{0, 0, 200}, Rgb{240, 220, 0}, Rgb{0, 150, 0}};
  table.ColourNumbers = {1, 2, 3, 4};
  for (int c = 0; c < 4; ++c)
    table.ColourValues[static_cast<size_t>(c)] = DisplayValue(table.ColourRGB[static_cast<size_t>(c)]);
  table.BrickIDs = {"1x1", "1x2", "1x3", "2x2", "L-shape"};
  table.BrickSizes = {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 2}};
  table.LShapeBrick = kL;
  BuildShapeIndex(table);
  table.BrickAvailable.Fill(1);
  for (int b = 0; b < 5; ++b)
    for (int c = 0; c < 4; ++c) table.BrickCost(b, c) = 10 * (b + 1) + c;  // every pair its own price
  ComputeColourShades(table, 5, 5);
  return table;
}

inline LayoutGrid MinisteckLayout() {
  LayoutGrid layout(6, 3);
  const auto l = [](int colour, int code) { return LayoutCell{colour, kLShapeAcross, code, kL}; };
  layout(0, 0) = l(kRed, 5);
  layout(0, 1) = l(kRed, 1);
  layout(1, 1) = l(kRed, 8);
  layout(1, 0) = LayoutCell{kBlue, 1, 1, kSingle};
  layout(2, 0) = LayoutCell{kBlue, 2, 2, -1};  // by its footprint: the lookup gives the L-shape
  for (const auto& [x, y] : {std::pair{3, 0}, {2, 1}, {3, 1}}) layout(x, y) = LayoutCell{kBlue, 0, 0, -1};
  layout(4, 0) = LayoutCell{kYellow, 1, 1, kSingle};
  layout(5, 0) = l(kRed, 5);
  layout(5, 1) = l(kRed, 4);
  layout(4, 1) = l(kRed, 7);
  layout(0, 2) = LayoutCell{kYellow, 3, 1, kStripOfThree};
  layout(1, 2) = LayoutCell{kYellow, 0, 0, -1};
  layout(2, 2) = LayoutCell{kYellow, 0, 0, -1};
  layout(3, 2) = LayoutCell{kBlue, 2, 1, kStripOfTwo};
  layout(4, 2) = LayoutCell{kBlue, 0, 0, -1};
  layout(5, 2) = LayoutCell{kRed, 1, 1, kSingle};
  return layout;
}

// The application's side: counts and cost of the pieces above, the cell
// map and the result picture drawn as the layout draws it.
struct MinisteckMosaic {
  MinisteckMosaic() : table(MinisteckTable()), layout(MinisteckLayout()) {
    const std::pair<int, int> pieces[] = {{kL, kRed},           {kL, kRed},         {kSingle, kBlue},
                                          {kSquare, kBlue},     {kSingle, kYellow}, {kStripOfThree, kYellow},
                                          {kStripOfTwo, kBlue}, {kSingle, kRed}};
    for (const auto& [shape, colour] : pieces) {
      table.BrickUsed(shape, colour) += 1;
      totalCost += static_cast<float>(table.BrickCost(shape, colour));
    }
    cells = BuildBricks(layout);
    options.StudPixels = kStud;
    options.Ministeck = true;
    options.Show3D = false;
    result = RenderMosaic(layout, table, options);
  }
  BuilderTarget Target() {
    return BuilderTarget{table,
                         layout,
                         cells,
                         totalCost,
                         result,
                         log,
                         options,
                         BuilderCellSize(kStud, 1.0f),
                         BuilderFlavour::Ministeck};
  }

  ColourTable table;
  LayoutGrid layout;
  CellBrickMap cells;
  float totalCost = 0;
  Image result;
  Logbook log;
  RenderOptions options;
};

}  // namespace tessellora::ministeck_test
