#pragma once
// Laying out a Ministeck mosaic: per colour, random pieces in four passes
// (two across, two down), single squares for what is left, then single
// squares merged into L-shapes and strips of two; every piece drawn into the
// result as it is placed. The pieces are sold in sets and in strips of
// single squares, so the cost is estimated in those.
//
// Layout encoding: a straight piece holds its colour and extents at its
// top-left cell, (colour, 0, 0) at its other cells. All three cells of an
// L-shape hold the colour and across -2; as `down` the corner holds its
// orientation 1..4 and the other two their codes 5..8 (LShapeNeighbours).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Image.h"
#include "core/Progress.h"
#include "tables/ColourTable.h"
#include "tables/LayoutGrid.h"

namespace tessellora {

struct MinisteckOptions {
  bool MinimiseSingles = false;     // "Minimize use of 1x1": a second round of random pieces, lying strips
  bool OptimiseCost = true;         // "Optimize for cost": the same, and standing strips too
  bool UseLShapes = true;           // "Use L-shapes"
  std::string SetPrice = "0.15";    // as typed; a text that is no number counts as 0.15
  std::string StripPrice = "0.15";  // likewise
  // The seed of the random pieces; 0 takes one from the clock (below 2^53,
  // so that it survives any JSON reader), so two layouts of one picture
  // differ.
  uint64_t Seed = 0;
};

// Sets and strips per colour and what they cost.
struct MinisteckPrice {
  std::vector<int> Sets;    // per colour
  std::vector<int> Strips;  // per colour
  float Cost = 0.0f;        // in the currency, single precision
};

struct MinisteckResult {
  bool completed = false;  // false when cancelled; the layout is then partial
  float TotalCost = 0.0f;  // the pieces' own costs, in the table's price unit
  MinisteckPrice price;
  uint64_t Seed = 0;  // the seed the random pieces were drawn with
};

// Told of every piece the moment it is placed or merged, larger pieces
// after the smaller ones they replace: its top-left cell and extents, or for
// an L-shape its corner with across -2 and its orientation as `down`.
using PieceDrawn = std::function<void(int x, int y, int across, int down, int colour)>;

// Lays out `colours` (a colour index per cell, -1 where no piece goes) into
// `layout` (resized) and writes BrickUsed, colour by colour in index order
// over the colours that have cells. The cancel flag is asked after every
// colour. `drawn` may be empty.
MinisteckResult LayOutMinisteck(const MosaicGrid& colours, ColourTable& table, LayoutGrid& layout,
                                const MinisteckOptions& options, Progress& progress,
                                const PieceDrawn& drawn = {});

// The merges that follow the single squares of a colour, exposed for tests:
// three single squares around a corner become an L-shape (cells 1..W-2 by
// 1..H-2, x outer, orientations 1 to 4 in order), two side by side (lying)
// or one above the other (standing) a strip of two. Each needs its piece
// available in the colour; BrickUsed follows.
void MergeLShapes(ColourTable& table, LayoutGrid& layout, int colour, const PieceDrawn& drawn = {});
void MergeStrips(ColourTable& table, LayoutGrid& layout, int colour, bool lying,
                 const PieceDrawn& drawn = {});

// A colour index per cell of the matched picture: the colour whose display
// value the pixel holds, -1 for any other pixel and where `mask` (one pixel
// per cell, may be empty) has alpha 0.
MosaicGrid MinisteckColours(const Image& matched, const ColourTable& table, const Image& mask);

// Sets per colour: the largest over the pieces other than the single square
// of Round(used / n + 0.5) (n pieces a set: 16 strips of two, 12 strips of
// three, 8 of the others; half to even). Strips: Round((singles - 3 sets) /
// 20 + 0.5), not below 0, for a colour with sets. Reads BrickUsed.
MinisteckPrice PriceMinisteck(const ColourTable& table, const std::string& setPrice,
                              const std::string& stripPrice);

// A price field as typed, read as a number: "0.15" or "0,15"; nullopt for a
// text that is no number.
std::optional<double> ParseMinisteckPrice(const std::string& text);
// The same, with 0.15 for a text that is no number.
double MinisteckPriceValue(const std::string& text);

// Completes BrickUsed of a layout read back from a project, which counted
// its straight pieces like bricks: a 2 x 2 counted as the L-shape (they share
// the footprint) becomes the square of four, and every L-shape (its corner)
// is added.
void CountMinisteckPieces(LayoutGrid& layout, ColourTable& table);

// The shapes a Ministeck table uses, by size and ID (-1 where missing).
struct MinisteckShapes {
  int single = -1;      // 1 x 1
  int stripOfTwo = -1;  // 1 x 2
  int square = -1;      // 2 x 2, not the L-shape
  int lShape = -1;      // ID "L-shape"
};
MinisteckShapes MinisteckShapesOf(const ColourTable& table);

}  // namespace tessellora
