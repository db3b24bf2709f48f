#pragma once
// Building colour tables from the catalogue: the matrix of prices and
// quantities per colour (rows) and part (columns) with the selection marks
// the user sets, the statistics line, the table built from the selection,
// and the price refresh of a table made with an older catalogue.

#include <string>
#include <vector>

#include "bricklink/Catalogue.h"
#include "core/Logbook.h"
#include "core/Result.h"
#include "lang/LanguageTexts.h"
#include "tables/ColourTable.h"
#include "tables/Dataset.h"

namespace tessellora {

// The price kinds of the matrix, in the order of its list.
inline constexpr int kPriceKinds = 8;
inline constexpr const char* kPriceKindNames[kPriceKinds] = {
    "Used Minimum", "Used Average", "Used Qty Average", "Used Maximum",
    "New Minimum",  "New Average",  "New Qty Average",  "New Maximum"};
inline constexpr int kDefaultPriceKind = 1;  // "Used Average"

enum class SelectionMark { None, Selected, NotAvailable };

struct CatalogueMatrix {
  int PriceKind = kDefaultPriceKind;
  // [colour][part] texts: the chosen price and the quantity ("" when the
  // catalogue has no such combination).
  std::vector<std::vector<std::string>> Cost;
  std::vector<std::vector<std::string>> Amount;
  std::vector<SelectionMark> PartMarks;    // one per catalogue part
  std::vector<SelectionMark> ColourMarks;  // one per catalogue colour

  int Parts() const { return static_cast<int>(PartMarks.size()); }
  int Colours() const { return static_cast<int>(ColourMarks.size()); }
};

// The overview: prices and quantities of every combination placed by its
// part and colour (a combination whose part or colour the catalogue lacks
// is dropped), colours and parts without any quantity marked not available,
// then the first part and the first colour selected.
CatalogueMatrix CreateOverview(const Catalogue& catalogue, int priceKind = kDefaultPriceKind);
// Fills Cost and Amount again for another price kind; the marks stay.
void FillPrices(CatalogueMatrix& matrix, const Catalogue& catalogue, int priceKind);

// A click on a check cell: selected or not available becomes empty, empty
// becomes selected.
void TogglePartMark(CatalogueMatrix& matrix, int part);
void ToggleColourMark(CatalogueMatrix& matrix, int colour);
// Every colour with a price other than "" and "0" in a selected part; the
// colour marks before are cleared (not-available marks too).
void AutoFillColours(CatalogueMatrix& matrix);
// Every part with a price other than "" and "0" in a selected colour.
void AutoFillBricks(CatalogueMatrix& matrix);
// Clears every mark and selects the first part and the first colour.
void ResetMarks(CatalogueMatrix& matrix);
// Selects the parts whose ID is a shape of the table and the colours whose
// name is a colour of it; other marks but "not available" are cleared.
void SyncWithTable(CatalogueMatrix& matrix, const Catalogue& catalogue, const ColourTable& table);

struct MatrixStatistics {
  int Combinations = 0;  // cells with a whole-number quantity, part and colour selected
  int Parts = 0;         // selected parts
  int Colours = 0;       // selected colours
};
MatrixStatistics Statistics(const CatalogueMatrix& matrix);
// "Amount of parts-colour combinations: c  (n bricks in m colours)" in the
// language's texts.
std::string StatisticsText(const MatrixStatistics& statistics, const LanguageTexts& texts);

// The colour table of the selection: the selected parts and colours that
// have a price in the selection become shapes and colours in matrix order;
// a cell with a whole-number quantity and a price above 0 (a real number in
// the C notation or with a decimal comma) makes the shape available in the
// colour at round(unity x price). The table carries the BrickLink mark and
// the catalogue version. An error when nothing counts.
Result<ColourTable> CreateNewTable(const Catalogue& catalogue, const CatalogueMatrix& matrix, int unity,
                                   const std::string& catalogueVersion);
// Writes the built table as a dataset file (atomically); a failure logs
// "Error E015".
Status SaveNewBricklinkSet(const std::string& file, const ColourTable& table,
                           const DatasetWriteContext& context, Logbook& log);

// The price refresh of a loaded BrickLink table: for every used-price row,
// the shape with its part ID and the colour with its number (the last pair
// found) take round(unity x Avg) as cost when Avg is a number. Returns the
// number of costs set; the edit texts are rebuilt.
int RefreshBricklinkPrices(ColourTable& table, const Catalogue& catalogue);

}  // namespace tessellora
