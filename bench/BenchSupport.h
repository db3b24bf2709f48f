#pragma once
// Inputs shared by the engine benchmarks: the sample photo at 1296 pixels
// wide and colour tables of 8 (the built-in one) and 150 colours.

#include <string>

#include "core/Image.h"
#include "support/Tables.h"
#include "tables/ColourTable.h"
#include "tables/LayoutGrid.h"

namespace tessellora::bench {

// N colours spread over the RGB cube in one 1 x 1 shape, as the tests make them.
using test::MakeWideTable;

// hubble_deep_field.jpg of the samples, enlarged to 1296 x 1130.
const Image& SamplePhoto();
// A colour table file read as the program reads it; exits when it cannot be.
ColourTable ReadTable(const std::string& file);
// The built-in emergency table.
const ColourTable& BuiltinTable();
// MakeWideTable(150), made once.
const ColourTable& WideTable();

// chelsea.png of the resources, the cat of the main job.
const Image& CatPhoto();

// A photo matched to the built-in table at width x height studs, one pixel
// per stud; made once per photo and size.
const Image& Matched(const Image& photo, int width, int height);

// A photo matched to `table` at width x height studs, one pixel per stud;
// made once per photo, table and size.
const Image& Matched(const Image& photo, const ColourTable& table, int width, int height);

// A photo matched to the built-in table at width x height studs and fitted
// with its bricks; made once per photo and size.
struct FittedMosaic {
  ColourTable table;
  LayoutGrid layout;
  float totalCost = 0.0f;
};
const FittedMosaic& Fitted(const Image& photo, int width, int height);

}  // namespace tessellora::bench
